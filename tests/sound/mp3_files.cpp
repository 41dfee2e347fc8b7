#include "tests/sound/mp3_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace soundtest {
namespace {

struct Scratch {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("brimwick-sound-tests-" + std::to_string(::getpid()));
    Scratch() { std::filesystem::create_directories(dir); }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void run(const std::string& command) {
    const int rc = std::system((command + " >/dev/null 2>&1").c_str());
    if (rc != 0) ADD_FAILURE() << "fixture command failed (" << rc << "): " << command;
}

}  // namespace

std::filesystem::path scratchDir() {
    static Scratch scratch;
    return scratch.dir;
}

std::filesystem::path toneMp3(int ms, int rate, int channels) {
    const std::string stem =
        "tone_" + std::to_string(ms) + "ms_" + std::to_string(rate) + "_" + std::to_string(channels);
    const auto mp3 = scratchDir() / (stem + ".mp3");
    if (std::filesystem::exists(mp3)) return mp3;
    const auto wav = scratchDir() / (stem + ".wav");
    run("sox -n -r " + std::to_string(rate) + " -c " + std::to_string(channels) + " '" + wav.string() +
        "' synth " + std::to_string(ms / 1000.0) + " sine 440 vol 0.5");
    // The rate is pinned so that lame cannot pick another one and hide the resampling path; the bitrate,
    // because at lame's 32 kbit/s default for low rates a frame is too small for the tag that tells a
    // decoder how much padding to drop.
    run("lame --quiet -b 64 --resample " + std::to_string(rate / 1000.0) + " '" + wav.string() + "' '" +
        mp3.string() + "'");
    return mp3;
}

std::filesystem::path writeFile(const std::string& name, const std::string& bytes) {
    const auto file = scratchDir() / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}

}  // namespace soundtest
