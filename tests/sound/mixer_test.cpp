/*
 * Checks the mixer without a sound device: sounds of known length are played, time is moved by
 * advance in milliseconds or by render in frames, and positions, completions and samples are
 * compared with values worked out by hand. A finished channel does not call back at once but posts
 * its completion to the main queue, so the tests move time first and then drain. The fixture
 * appends the name of each completed sound to one list, which shows both what completed and in
 * which order. Stopping a channel or tearing down its owner before the drain must keep the name
 * off that list.
 */
#include "runtime/sound/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "runtime/sound/decoder.h"
#include "tests/sound/mp3_files.h"

namespace {

using rt::ChannelId;
using rt::SoundData;

// Length of one frame. Position checks allow about this much, since a time in milliseconds need
// not fall on a frame boundary.
constexpr double kFrameMs = 1000.0 / SoundData::kRate;

// Sample value f * 10 + 1 at frame f, so a mixed buffer tells which frame of the sound it came from.
std::shared_ptr<const SoundData> rampFrames(std::size_t frames) {
    // Both sides of a frame get the same value, and the + 1 keeps frame 0 apart from silence.
    // Frame 3276 gives 32761, the last value that fits in 16 bits, so a ramp can have at most 3277
    // frames.
    std::vector<std::int16_t> pcm;
    for (std::size_t f = 0; f < frames; ++f) pcm.insert(pcm.end(), 2, static_cast<std::int16_t>(f * 10 + 1));
    return std::make_shared<const SoundData>(std::move(pcm));
}

// The default value is half of 32768, so it renders as exactly 0.5 at full volume. A length of 0
// ms gives an empty sound.
std::shared_ptr<const SoundData> constant(double ms, std::int16_t value = 16384) {
    const auto frames = static_cast<std::size_t>(std::llround(ms * SoundData::kRate / 1000.0));
    return std::make_shared<const SoundData>(std::vector<std::int16_t>(frames * 2, value));
}

class MixerTest : public testing::Test {
  protected:
    // startMs is a place inside the sound, not a delay, and times 0 loops without end. Without an
    // owner of its own, a sound belongs to the fixture's.
    ChannelId play(const std::string& name, std::shared_ptr<const SoundData> sound, double startMs = 0,
                   int times = 1, rt::Owner* by = nullptr) {
        return mixer.play(std::move(sound), name, startMs, times, (by ? by : &owner)->token(),
                          [this, name] { completed.push_back(name); });
    }
    void drain() { queue.drain(log); }

    // Declared before the mixer, which is built on it, so that it is constructed first and
    // destroyed later.
    rt::MainQueue queue;
    rt::Log log;
    rt::Owner owner;
    rt::Mixer mixer{queue};
    std::vector<std::string> completed;
};

// Three ways to let the same stretch of time pass; the results must not depend on which one is
// used.
enum class Driver { OneAdvance, SmallAdvances, RenderBlocks };

// Names the case when a test of it fails.
void PrintTo(Driver d, std::ostream* os) {
    // Indexed by the enum's value, so the order must match the declaration of Driver.
    static const char* kName[] = {"one advance", "small advances", "render blocks"};
    *os << kName[static_cast<int>(d)];
}

class MixerDrivers : public MixerTest, public testing::WithParamInterface<Driver> {
  protected:
    void run(double ms) {
        switch (GetParam()) {
            case Driver::OneAdvance:
                mixer.advance(ms);
                break;
            case Driver::SmallAdvances:
                // 7 ms is not a whole number of frames, so the carried fraction is exercised.
                for (double left = ms; left > 0; left -= 7) mixer.advance(std::min(left, 7.0));
                break;
            case Driver::RenderBlocks: {
                std::vector<float> out(512 * 2);
                auto frames = static_cast<std::size_t>(std::llround(ms * SoundData::kRate / 1000.0));
                // The last block takes what is left, so exactly the rounded number of frames is
                // rendered: 1000 frames would go as 512 and 488.
                for (; frames > 0; frames -= std::min<std::size_t>(frames, 512))
                    mixer.render(out.data(), std::min<std::size_t>(frames, 512));
                break;
            }
        }
    }
};

TEST_P(MixerDrivers, CompletionsComeInTheOrderChannelsFinish) {
    // The sounds end at 300 (A), 100 (B), 200 (C), 100 - 50 = 50 (D) and 2 * 100 = 200 (E). The
    // loop has made 7 passes, or 910 ms, by the end of the run, which leaves it at 90.
    play("A 300", constant(300));
    play("B 100", constant(100));
    play("C 200", constant(200));
    play("D from 50", constant(100), 50);
    play("E 100 twice", constant(100), 0, 2);  // ends with C: the earlier channel goes first
    const auto loop = play("loop 130", constant(130), 0, 0);

    run(1000);
    EXPECT_TRUE(completed.empty()) << "completions must wait for the drain";
    drain();
    EXPECT_EQ(completed, (std::vector<std::string>{"D from 50", "B 100", "C 200", "E 100 twice", "A 300"}));
    EXPECT_TRUE(mixer.playing(loop));
    EXPECT_NEAR(mixer.position(loop), 90, kFrameMs);  // 1000 ms into a 130 ms loop
    ASSERT_EQ(mixer.active().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Drivers, MixerDrivers,
                         testing::Values(Driver::OneAdvance, Driver::SmallAdvances, Driver::RenderBlocks),
                         [](const auto& info) {
                             switch (info.param) {
                                 case Driver::OneAdvance:
                                     return "OneAdvance";
                                 case Driver::SmallAdvances:
                                     return "SmallAdvances";
                                 default:
                                     return "RenderBlocks";
                             }
                         });

TEST_F(MixerTest, PlaysTheAskedNumberOfPassesFromTheStart) {
    // The start offset shortens the first pass alone: from 150, two passes of 200 ms last 50 + 200
    // = 250. A negative start counts as 0.
    const struct {
        double startMs;
        int times;
        double totalMs;
    } cases[] = {{0, 1, 200}, {0, 3, 600}, {150, 2, 250}, {-40, 1, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.startMs << " times " << c.times);
        completed.clear();
        const auto id = play("x", constant(200), c.startMs, c.times);
        mixer.advance(c.totalMs - 0.5);
        drain();
        EXPECT_TRUE(completed.empty());
        EXPECT_TRUE(mixer.playing(id));
        EXPECT_NEAR(mixer.position(id), 199.5, kFrameMs);  // into the last pass
        mixer.advance(0.5);
        drain();
        EXPECT_EQ(completed.size(), 1u);
        EXPECT_FALSE(mixer.playing(id));
    }
}

TEST_F(MixerTest, DecodedFileCompletesAfterItsOwnLengthPerPass) {
    const auto decoded = rt::decodeMp3File(soundtest::toneMp3(300));
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    // Encoding can change the length a little, so the decoded length is used and not the nominal
    // 300 ms.
    const double length = decoded.data->lengthMs();
    play("voice", decoded.data, 0, 2);
    mixer.advance(2 * length - 1);
    drain();
    EXPECT_TRUE(completed.empty());
    mixer.advance(1);
    drain();
    EXPECT_EQ(completed, std::vector<std::string>{"voice"});
}

TEST_F(MixerTest, LoopForeverNeverCompletes) {
    const auto id = play("music", constant(300), 0, 0);
    // One jump over many passes: 600100 ms is 2000 passes of 300 and 100 over. The 600 short steps
    // add 10000 ms, or 33 passes and another 100, so the position ends at 200.
    mixer.advance(10 * 60 * 1000 + 100);
    for (int i = 0; i < 600; ++i) mixer.advance(1000.0 / 60);
    drain();
    EXPECT_TRUE(completed.empty());
    ASSERT_TRUE(mixer.playing(id));
    EXPECT_NEAR(mixer.position(id), 200, 2 * kFrameMs);
}

TEST_F(MixerTest, StartAtOrPastTheEndCompletesOnceAtTheNextDrain) {
    // A start at the end completes even with times 0, and so does an empty sound, which could
    // otherwise loop without ever moving. 1e300 is beyond any integer frame count, so it must be
    // dealt with before a conversion to frames.
    const struct {
        double startMs;
        int times;
    } cases[] = {{300, 1}, {300, 0}, {1000, 3}, {1e300, 0}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.startMs << " times " << c.times);
        completed.clear();
        const auto sound =
            c.startMs == 0 ? constant(0) : constant(300);  // an empty sound is always at its end
        const auto id = play("late", sound, c.startMs, c.times);
        EXPECT_TRUE(completed.empty()) << "never inside play()";
        EXPECT_FALSE(mixer.playing(id));
        drain();
        EXPECT_EQ(completed.size(), 1u);
        // More time and a second drain show that the completion is not delivered again.
        mixer.advance(1000);
        drain();
        EXPECT_EQ(completed.size(), 1u);
    }

    completed.clear();
    // 10 ms remain from 290, so 9.9 ms is too little and the 0.2 ms after it is enough.
    const auto nearEnd = play("near", constant(300), 290);
    mixer.advance(9.9);
    drain();
    EXPECT_TRUE(completed.empty());
    EXPECT_TRUE(mixer.playing(nearEnd));
    mixer.advance(0.2);
    drain();
    EXPECT_EQ(completed, std::vector<std::string>{"near"});
}

TEST_F(MixerTest, StoppedChannelsNeverComplete) {
    const auto a = play("a", constant(100));
    const auto b = play("b", constant(100));
    mixer.advance(50);
    mixer.stop(a);
    EXPECT_FALSE(mixer.playing(a));
    mixer.advance(100);
    // b has finished but its completion is not drained yet: stopping it now must still drop it.
    mixer.stop(b);
    drain();
    EXPECT_TRUE(completed.empty());

    const auto c = play("c", constant(100));
    const auto d = play("d", constant(500));
    EXPECT_GT(c, b);  // ids are never reused
    EXPECT_GT(d, c);
    // At 200 ms c has finished with its completion still in the queue, while d is playing; stopAll
    // must silence both.
    mixer.advance(200);
    mixer.stopAll();
    mixer.advance(1000);
    drain();
    EXPECT_TRUE(completed.empty());
    EXPECT_TRUE(mixer.active().empty());

    // The mixer must still take new sounds after stopAll.
    play("e", constant(100));
    mixer.advance(100);
    drain();
    EXPECT_EQ(completed, std::vector<std::string>{"e"});
}

TEST_F(MixerTest, TornDownOwnerGetsNoCompletion) {
    rt::Owner scene, other;
    play("scene", constant(100), 0, 1, &scene);
    play("other", constant(100), 0, 1, &other);
    play("finished early", constant(50), 0, 1, &scene);
    // At 60 ms one of the scene's sounds has ended and the other is still playing, so the teardown
    // has to cover a posted completion and a future one.
    mixer.advance(60);
    scene.teardown();  // after "finished early" was posted, before it was drained
    mixer.advance(100);
    drain();
    EXPECT_EQ(completed, std::vector<std::string>{"other"});
}

TEST_F(MixerTest, ListsWhatIsPlayingAndWhatStarted) {
    const auto a = play("a", constant(300), 0, 2);
    play("b", constant(100));
    // Starts past its end, so it is never active, yet it is still listed among the started labels.
    // By 350 ms b is over and a is 50 ms into its second pass.
    play("c", constant(300), 400);
    mixer.advance(350);
    const auto list = mixer.active();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].id, a);
    EXPECT_EQ(list[0].label, "a");
    EXPECT_NEAR(list[0].positionMs, 50, kFrameMs);
    EXPECT_NEAR(list[0].lengthMs, 300, kFrameMs);
    // The number of passes asked for, not the number left.
    EXPECT_EQ(list[0].times, 2);
    EXPECT_EQ(mixer.startedLabels(), (std::vector<std::string>{"a", "b", "c"}));
    mixer.clearStartedLabels();
    EXPECT_TRUE(mixer.startedLabels().empty());
}

TEST_F(MixerTest, RenderedToneIsAudibleAndSilentWhenMuted) {
    const auto decoded = rt::decodeMp3File(soundtest::toneMp3(300));
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    const auto id = play("tone", decoded.data);
    std::vector<float> out(2048 * 2);
    mixer.render(out.data(), 2048);
    const auto peak = [&] {
        float p = 0;
        for (float s : out) p = std::max(p, std::abs(s));
        return p;
    };
    EXPECT_GT(peak(), 0.1f);

    const double before = mixer.position(id);
    mixer.setVolume(0);
    mixer.render(out.data(), 2048);
    EXPECT_EQ(peak(), 0.f);
    // render moves by whole frames, so the tolerance can be far below the length of one.
    EXPECT_NEAR(mixer.position(id) - before, 2048 * kFrameMs, 1e-9) << "muted sounds still move on";
}

TEST_F(MixerTest, RenderSumsChannelsAtTheirVolumesAndClamps) {
    play("half", constant(100, 16384));
    const auto quiet = play("quarter", constant(100, 16384));
    mixer.setChannelVolume(quiet, 0.5f);
    std::vector<float> out(64 * 2);
    mixer.render(out.data(), 64);
    // 16384 / 32768 = 0.5 from the first sound, plus 0.5 * 0.5 = 0.25 from the one at half volume.
    // Index 127 is the right side of the last of 64 frames.
    EXPECT_FLOAT_EQ(out[0], 0.75f);
    EXPECT_FLOAT_EQ(out[127], 0.75f);

    play("loud", constant(100, 30000));
    mixer.render(out.data(), 64);
    EXPECT_FLOAT_EQ(out[0], 1.f);  // 0.5 + 0.25 + 0.92

    mixer.stopAll();
    // Three times -0.5 is -1.5, which tests the lower bound of the clamp.
    for (int i = 0; i < 3; ++i) play("negative", constant(100, -16384));
    mixer.render(out.data(), 64);
    EXPECT_FLOAT_EQ(out[0], -1.f);
}

TEST_F(MixerTest, RenderWrapsAndEndsWithinOneBuffer) {
    // A ramp of 100 frames in a buffer of 256: one pass leaves silence from frame 100, two from
    // frame 200, and the endless loop wraps at both and fills the buffer. Frame 100 of a repeated
    // ramp must hold the value of frame 0 again, so a frame lost or doubled at the wrap shows up.
    const struct {
        int times;
        std::size_t audibleFrames;
    } cases[] = {{1, 100}, {2, 200}, {0, 256}};
    std::vector<float> out(256 * 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.times);
        mixer.stopAll();
        play("ramp", rampFrames(100), 0, c.times);
        mixer.render(out.data(), 256);
        for (std::size_t f = 0; f < 256; ++f) {
            const float expected =
                f < c.audibleFrames ? static_cast<float>((f % 100) * 10 + 1) / 32768.f : 0.f;
            // An assertion, so the first wrong frame ends the test instead of up to 256 of them
            // being reported.
            ASSERT_FLOAT_EQ(out[f * 2], expected) << "frame " << f;
            ASSERT_FLOAT_EQ(out[f * 2 + 1], expected) << "frame " << f;
        }
    }
}

}  // namespace
