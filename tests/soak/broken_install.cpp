/*
 * Builds an install folder in which chosen files are missing or damaged, and gives the soak tests
 * the means to judge how the app copes. `makeInstall` walks the demo data and hands each file to
 * `place`, which links it or applies the fault. A test can take a `snapshot` before and after a
 * run to show that nothing outside the skipped folder changed. The remaining helpers drive the app
 * back to its home screen, search its log and make test names.
 */
#include "tests/soak/broken_install.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <random>

#include "app/core/helper.h"
#include "tests/support/demo_data.h"

namespace soaktest {

namespace fs = std::filesystem;

// The files the main road reads, from launch to the first game of the first set and back.
const std::vector<std::string>& roadFiles() {
    // Install-relative with forward slashes, the form `makeInstall` compares against its broken
    // set.
    static const std::vector<std::string> files = {
        "Brimwick_Data/JSON/PathData.json",
        "Brimwick_Data/GameSWFs/UI/IntroVideo.bwb",
        "Brimwick_Data/HomeScreen.bwb",
        "Brimwick_Data/SelectionScreen.bwb",
        "Brimwick_Data/Set_1_SubSelection.bwb",
        "Brimwick_Data/stars.bwb",
        "Brimwick_Data/GameSWFs/Transitions/Loading_Screen.bwb",
        "Brimwick_Data/GameSWFs/Transitions/Fox_Transition.bwb",
        "Brimwick_Data/GameSWFs/NextButton.bwb",
        "Brimwick_Data/GameSWFs/Set_1/Missing_Bottles.bwb",
        "Brimwick_Data/GameSWFs/Victory Animations/Star_Anim.bwb",
        "Brimwick_Data/MusicFiles/Instruction Sounds/Drag the letter you hear at the beginning of word.mp3",
        "Brimwick_Data/MusicFiles/Word Sounds/cat.mp3",
    };
    return files;
}

const char* faultName(Fault f) {
    switch (f) {
        case Fault::Missing:
            return "Missing";
        case Fault::Garbage:
            return "Garbage";
        case Fault::Truncated:
            return "Truncated";
    }
    return "";
}

namespace {

void place(const fs::path& from, const fs::path& to, bool broken, Fault fault) {
    // Comes before the check for a missing file, so the folder exists even when every file in it
    // is taken away.
    fs::create_directories(to.parent_path());
    if (!broken) {
        // Fails by throwing if `to` already exists, so the install folder has to start out fresh.
        fs::create_symlink(from, to);
        return;
    }
    if (fault == Fault::Missing) return;
    std::ifstream in(from, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    if (fault == Fault::Truncated) {
        // Rounds down: 7 bytes leave 3, and a file of one byte becomes empty.
        bytes.resize(bytes.size() / 2);
    } else {
        // Seeded with the file's size, so the same file gets the same garbage on every run, at its
        // original length.
        std::mt19937 random(unsigned(bytes.size()));
        for (auto& b : bytes) b = char(random());
    }
    std::ofstream(to, std::ios::binary) << bytes;
}

}  // namespace

void makeInstall(const fs::path& install, const std::set<std::string>& broken, Fault fault) {
    const fs::path root = rt::testing::demoInstall();
    for (const auto& entry : fs::recursive_directory_iterator(root / "Brimwick_Data")) {
        if (!entry.is_regular_file()) continue;
        const std::string relative = fs::relative(entry.path(), root).generic_string();
        place(entry.path(), install / relative, broken.contains(relative), fault);
    }
    // The install root holds sounds too (the build folder around them holds much else).
    for (const auto& entry : fs::directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".mp3") continue;
        const std::string relative = entry.path().filename().string();
        place(entry.path(), install / relative, broken.contains(relative), fault);
    }
}

Snapshot snapshot(const fs::path& folder, const fs::path& skip) {
    Snapshot files;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        if (!skip.empty() && it->path() == skip) {
            // Leaves out the contents of `skip` as well as the folder itself; this needs the
            // iterator, which a range-for would hide.
            it.disable_recursion_pending();
            continue;
        }
        // Links aren't followed here, so they count as size 0, but `last_write_time` does follow
        // them: a write through a link to the demo data still shows as a changed time.
        const auto status = it->symlink_status();
        files[it->path().string()] = {fs::is_regular_file(status) ? it->file_size() : 0,
                                      fs::last_write_time(it->path())};
    }
    return files;
}

bool backHome(SoakApp& app) {
    // At most ten rounds, and waiting out an intro uses one up. A wait that times out doesn't end
    // the loop; only the screen reached at the end decides the result.
    for (int presses = 0; presses < 10 && Helper::currentScreen != "HomeScreen"; ++presses) {
        app.until([&] { return app.still(); }, 30'000);
        if (Helper::currentScreen == "IntroVideo") {
            app.until([&] { return Helper::currentScreen != "IntroVideo"; }, 200'000);
            continue;
        }
        app.driver.back();
        // An empty screen name means no screen has come yet; going on then would press back once
        // too often.
        app.until([&] { return app.still() && Helper::currentScreen != ""; }, 30'000);
    }
    return Helper::currentScreen == "HomeScreen";
}

int linesNaming(const SoakApp& app, const std::string& file) {
    // Matches the bare file name anywhere in a line, so "cat.mp3" is also found in "bobcat.mp3",
    // and files of the same name in different folders count alike.
    const std::string base = fs::path(file).filename().string();
    int naming = 0;
    for (const auto& line : app.runtime.log.lines())
        if (line.find(base) != std::string::npos) ++naming;
    return naming;
}

std::string wholeLog(const SoakApp& app) {
    std::string logged;
    for (const auto& line : app.runtime.log.lines()) logged += "\n  " + line;
    return logged;
}

std::string caseName(std::string text) {
    // "Set_1/a b" becomes "Set_1_a_b". Different texts can end up the same: "a b" and "a-b" both
    // give "a_b".
    for (auto& c : text)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return text;
}

}  // namespace soaktest
