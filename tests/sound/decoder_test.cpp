#include "runtime/sound/decoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "tests/sound/mp3_files.h"

namespace {

using rt::DecodeStatus;
using soundtest::toneMp3;
using soundtest::writeFile;

// Encoder delay and padding make an MP3 a little longer or shorter than its source.
constexpr double kPaddingToleranceMs = 60;

struct ToneCase {
    int ms;
    int rate;
    int channels;
};

// Names the case when a test of it fails.
void PrintTo(const ToneCase& c, std::ostream* os) {
    *os << c.ms << " ms at " << c.rate << " Hz, " << c.channels << " channel(s)";
}

class DecodeTone : public testing::TestWithParam<ToneCase> {};

TEST_P(DecodeTone, LengthAndPitchSurviveConversionToMixerFormat) {
    const auto [ms, rate, channels] = GetParam();
    const auto result = rt::decodeMp3File(toneMp3(ms, rate, channels));
    ASSERT_EQ(result.status, DecodeStatus::Ok) << result.error;
    ASSERT_TRUE(result.data);
    EXPECT_TRUE(result.error.empty());
    const auto& sound = *result.data;
    EXPECT_NEAR(sound.lengthMs(), ms, kPaddingToleranceMs);
    EXPECT_EQ(sound.samples().size(), sound.frames() * 2);

    // A wrong rate conversion shifts the pitch even when the length looks right, so count the
    // sine's rising zero crossings over the middle of the sound: 440 Hz whatever the source rate.
    const std::size_t from = sound.frames() / 4, to = sound.frames() * 3 / 4;
    int rising = 0;
    bool sidesAgree = true;
    for (std::size_t f = from + 1; f < to; ++f) {
        if (sound.left(f - 1) < 0 && sound.left(f) >= 0) ++rising;
        sidesAgree = sidesAgree && sound.left(f) == sound.right(f);
    }
    const double seconds = static_cast<double>(to - from) / rt::SoundData::kRate;
    EXPECT_NEAR(rising / seconds, 440.0, 15.0);
    // The tone is the same on both sides, so mono must be spread to both, and stereo kept as it is.
    EXPECT_TRUE(sidesAgree);
}

INSTANTIATE_TEST_SUITE_P(Tones, DecodeTone,
                         testing::Values(ToneCase{300, 44100, 1}, ToneCase{1000, 44100, 2},
                                         ToneCase{500, 22050, 1}, ToneCase{400, 48000, 2}),
                         [](const auto& info) {
                             return std::to_string(info.param.ms) + "ms_" + std::to_string(info.param.rate) +
                                    "Hz_" + std::to_string(info.param.channels) + "ch";
                         });

std::string firstBytes(const std::filesystem::path& file, std::size_t n) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes(n, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(n));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

TEST(DecodeFailure, MissingIsToldApartFromUndecodable) {
    const auto dir = soundtest::scratchDir();
    std::filesystem::create_directories(dir / "folder.mp3");
    std::string noise;
    for (int i = 0; i < 3000; ++i) noise.push_back(static_cast<char>((i * 7919) % 251));
    const struct {
        const char* what;
        std::filesystem::path file;
        DecodeStatus expected;
    } cases[] = {
        {"no file", dir / "absent.mp3", DecodeStatus::Missing},
        {"inside a missing folder", dir / "no-such-dir" / "x.mp3", DecodeStatus::Missing},
        {"text renamed", writeFile("text.mp3", "This is not audio, it is a note.\n"),
         DecodeStatus::Undecodable},
        {"zero length", writeFile("empty.mp3", ""), DecodeStatus::Undecodable},
        {"garbage", writeFile("noise.mp3", noise), DecodeStatus::Undecodable},
        {"cut inside the first frame", writeFile("cut.mp3", firstBytes(toneMp3(300), 100)),
         DecodeStatus::Undecodable},
        {"a folder", dir / "folder.mp3", DecodeStatus::Undecodable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto result = rt::decodeMp3File(c.file);
        EXPECT_EQ(result.status, c.expected);
        EXPECT_FALSE(result.data);
        EXPECT_FALSE(result.error.empty());
    }
}

TEST(DecodeFailure, OversizedFileIsRefusedUnread) {
    // Sparse, so the test costs no disk; the decoder must refuse it by size, not try to decode it.
    const auto file = soundtest::scratchDir() / "huge.mp3";
    std::ofstream(file, std::ios::binary) << firstBytes(toneMp3(300), 1u << 20);
    std::filesystem::resize_file(file, rt::kMaxMp3Bytes + 1);
    const auto result = rt::decodeMp3File(file);
    EXPECT_EQ(result.status, DecodeStatus::Undecodable);
    EXPECT_NE(result.error.find("larger"), std::string::npos) << result.error;
}

TEST(DecodeFailure, FileCutShortKeepsTheAudioBeforeTheCut) {
    const auto whole = rt::decodeMp3File(toneMp3(1000));
    ASSERT_TRUE(whole.ok()) << whole.error;
    const auto size = std::filesystem::file_size(toneMp3(1000));
    const auto half = rt::decodeMp3File(writeFile("half.mp3", firstBytes(toneMp3(1000), size / 2)));
    ASSERT_TRUE(half.ok()) << half.error;
    EXPECT_NEAR(half.data->lengthMs(), whole.data->lengthMs() / 2, 100);
}

}  // namespace
