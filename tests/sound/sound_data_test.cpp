/*
 * Checks how SoundData::fromPcm turns 16-bit samples of one or two channels at a given rate into
 * interleaved stereo at the mixer rate, covering channel layout, resampled length and values, and
 * the inputs it refuses.
 */
#include "runtime/sound/sound_data.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using rt::SoundData;

TEST(SoundDataFromPcm, MonoIsSpreadToBothSides) {
    const std::vector<std::int16_t> mono{100, -200, 300};
    const auto sound = SoundData::fromPcm(mono, 1, SoundData::kRate);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->samples(), (std::vector<std::int16_t>{100, 100, -200, -200, 300, 300}));
}

TEST(SoundDataFromPcm, StereoAtMixerRateIsKeptAsIs) {
    const std::vector<std::int16_t> stereo{1, -1, 2, -2};
    const auto sound = SoundData::fromPcm(stereo, 2, SoundData::kRate);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->samples(), stereo);
    EXPECT_EQ(sound->left(1), 2);
    EXPECT_EQ(sound->right(1), -2);
}

TEST(SoundDataFromPcm, ResamplingKeepsDurationAndInterpolates) {
    // Output frames are inFrames * 44100 / rate made whole: 3 frames at 8000 Hz come to 16.54 and
    // give 17.
    const struct {
        int rate;
        std::size_t inFrames;
        std::size_t outFrames;
    } cases[] = {{22050, 1000, 2000}, {11025, 441, 1764}, {48000, 48000, 44100}, {8000, 3, 17}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        const std::vector<std::int16_t> silence(c.inFrames, 0);
        const auto sound = SoundData::fromPcm(silence, 1, c.rate);
        ASSERT_TRUE(sound);
        EXPECT_EQ(sound->frames(), c.outFrames);
        EXPECT_NEAR(sound->lengthMs(), c.inFrames * 1000.0 / c.rate, 1000.0 / SoundData::kRate);
    }

    // Upsampling a ramp by two puts the midpoints between the source samples, per side.
    const std::vector<std::int16_t> ramp{0, 1000, 100, 1100, 200, 1200};
    const auto up = SoundData::fromPcm(ramp, 2, SoundData::kRate / 2);
    ASSERT_TRUE(up);
    ASSERT_EQ(up->frames(), 6u);
    // Output frame 1 lies at source frame 0.5, hence 50 between 0 and 100. Frame 5 lies at 2.5,
    // past the last source frame, and holds its 200.
    const std::int16_t expectLeft[] = {0, 50, 100, 150, 200, 200};
    for (std::size_t f = 0; f < 6; ++f) {
        EXPECT_EQ(up->left(f), expectLeft[f]) << f;
        EXPECT_EQ(up->right(f), expectLeft[f] + 1000) << f;
    }
}

TEST(SoundDataFromPcm, RefusesLayoutsItCannotConvert) {
    // Twelve samples divide evenly by three, so that refusal is about the channel count and not a
    // partial frame. No samples in a valid layout make an empty sound, not a refusal.
    const std::vector<std::int16_t> pcm(12, 0);
    EXPECT_FALSE(SoundData::fromPcm(pcm, 0, SoundData::kRate));
    EXPECT_FALSE(SoundData::fromPcm(pcm, 3, SoundData::kRate));
    EXPECT_FALSE(SoundData::fromPcm(pcm, 2, 0));
    const auto empty = SoundData::fromPcm({}, 1, 22050);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->frames(), 0u);
}

}  // namespace
