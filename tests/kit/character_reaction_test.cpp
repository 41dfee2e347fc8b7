#include "app/kit/character_reaction.h"

#include <gtest/gtest.h>

#include "app/core/bundle_children.h"
#include "tests/kit/mechanics_fixture.h"

namespace kittest {
namespace {

using apptest::clipChild;
using nlohmann::json;

// A character with an idle frame 1 and one labelled frame per reaction, each holding its own "mc" of
// the given length; "bare" has no inner clip; "walk" and "jump" are spans of the character's own
// timeline from frame 10.
struct CharacterReactionTest : MechanicsFixture {
    CharacterReactionTest() {
        json children = json::array();
        json labels = json::object();
        const std::pair<const char*, int> reactions[] = {{"right", 6}, {"wrong", 4}, {"blink", 1}};
        int frame = 2;
        for (auto [label, frames] : reactions) {
            auto mc = clipChild("mc", frames);
            mc["from"] = mc["to"] = frame;
            children.push_back(mc);
            labels[label] = frame++;
        }
        labels["bare"] = frame;
        labels["walk"] = 10;
        labels["jump"] = 14;
        labels["hop"] = 16;
        auto ch = clipChild("char", 16, children, 150, 200);
        ch["clip"]["labels"] = labels;
        character = bundle::childAs<rt::Clip>(load(json::array({ch})), "char");
    }
    rt::ClipPtr inner() const { return bundle::childAs<rt::Clip>(character, "mc"); }

    CharacterReaction reaction{t.runtime, owner};
    rt::ClipPtr character;
};

// The pairs cover a replacement before any frame has passed, one midway, the same label played
// again, and a one-frame clip on either side. In each the second play() has to cancel what the
// first left waiting, or the first follow-up would still fire.
TEST_F(CharacterReactionTest, AReactionReplacedMidwayRunsOnlyTheNewestFollowUp) {
    struct Case {
        const char* first;
        int framesBefore;  // before the second call
        const char* second;
    };
    const Case cases[] = {{"right", 0, "wrong"}, {"right", 3, "wrong"}, {"wrong", 2, "wrong"},
                          {"blink", 0, "right"}, {"right", 2, "blink"}, {"walk", 2, "right"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        int firstRuns = 0, secondRuns = 0;
        // A walk is a span of the character itself and has no inner clip, so its case passes an
        // empty inner name.
        ASSERT_TRUE(reaction.play(character, c.first, c.first == std::string("walk") ? "" : "mc",
                                  [&] { ++firstRuns; }));
        frames(c.framesBefore);
        ASSERT_TRUE(reaction.play(character, c.second, "mc", [&] { ++secondRuns; }));
        EXPECT_EQ(character->currentLabel(), c.second);
        ASSERT_TRUE(runUntil([&] { return secondRuns > 0; }, 2000));
        // The extra frames give a leftover hook or timer of the first reaction time to fire, and
        // would show a second run of the newest one.
        frames(30);
        EXPECT_EQ(firstRuns, 0);
        EXPECT_EQ(secondRuns, 1);
        EXPECT_FALSE(reaction.pending());
    }
}

// The inner clip rests on its last frame, or on the one before when asked; one of a single frame still
// finishes, on a later tick.
TEST_F(CharacterReactionTest, FinishesOnItsInnerClipsLastFrameWhateverItsLength) {
    using Rest = CharacterReaction::Rest;
    struct Case {
        const char* label;
        Rest rest;
        int restFrame;
    };
    const Case cases[] = {{"right", Rest::Last, 6},       {"wrong", Rest::Last, 4},
                          {"blink", Rest::Last, 1},       {"right", Rest::BeforeLast, 5},
                          {"wrong", Rest::BeforeLast, 3}, {"blink", Rest::BeforeLast, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + (c.rest == Rest::Last ? " on the last" : " before the last"));
        int runs = 0;
        rt::ClipPtr restedOn;
        ASSERT_TRUE(reaction.play(
            character, c.label, "mc",
            [&] {
                ++runs;
                restedOn = inner();
            },
            false, c.rest));
        EXPECT_EQ(runs, 0) << "never inside the call";
        EXPECT_TRUE(reaction.pending());
        ASSERT_TRUE(runUntil([&] { return runs > 0; }, 1000));
        frames(10);
        EXPECT_EQ(runs, 1);
        ASSERT_TRUE(restedOn);
        EXPECT_EQ(restedOn->currentFrame(), c.restFrame);
        EXPECT_FALSE(restedOn->isPlaying());
        EXPECT_EQ(character->currentLabel(), c.label);
        EXPECT_FALSE(reaction.pending());
    }
}

// When nothing can play, play() returns false but has already called the follow-up, so a game that
// continues from there does not get stuck. A caller must therefore not run the follow-up itself on
// false. The frames afterwards show that it does not come a second time.
TEST_F(CharacterReactionTest, WithoutItsCharacterLabelOrInnerClipTheFollowUpRunsAtOnce) {
    struct Case {
        const char* how;
        bool withCharacter;
        const char* label;
        const char* inner;
    };
    const Case cases[] = {{"no character", false, "right", "mc"},
                          {"no such label", true, "dance", "mc"},
                          {"no inner clip at the label", true, "bare", "mc"},
                          {"an inner clip of another name", true, "right", "body"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        int runs = 0;
        EXPECT_FALSE(reaction.play(c.withCharacter ? character : nullptr, c.label, c.inner, [&] { ++runs; }));
        EXPECT_EQ(runs, 1);
        EXPECT_FALSE(reaction.pending());
        frames(10);
        EXPECT_EQ(runs, 1);
    }
}

// With no inner clip named, the character's own span from the label to the next one plays.
TEST_F(CharacterReactionTest, TheCharactersOwnTimelineStopsAtTheFrameBeforeTheNextLabel) {
    struct Case {
        const char* label;
        int restFrame;
    };
    // "walk" rests on 13 because "jump" starts at 14. No label follows "hop", so it ends on the
    // last frame of the timeline.
    const Case cases[] = {{"walk", 13}, {"jump", 15}, {"hop", 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        int runs = 0;
        ASSERT_TRUE(reaction.play(character, c.label, "", [&] { ++runs; }));
        ASSERT_TRUE(runUntil([&] { return runs > 0; }, 1000));
        frames(10);
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(character->currentFrame(), c.restFrame);
        EXPECT_FALSE(character->isPlaying());
    }
}

// With looping on, the end of the clip leads back to its start and the follow-up is held back for
// good, so pending() stays true until drop().
TEST_F(CharacterReactionTest, ALoopPlaysAgainUntilDroppedAndNeverRunsItsFollowUp) {
    int runs = 0, passes = 0;
    ASSERT_TRUE(reaction.play(
        character, "wrong", "mc", [&] { ++runs; }, true));
    for (int i = 0; i < 40; ++i) {
        frames(1);
        // Counts the ticks on which the clip shows frame 1. At four ticks for a pass of this
        // four-frame clip, 40 ticks hold ten passes, so asking for five leaves room.
        passes += inner()->currentFrame() == 1;
    }
    EXPECT_GE(passes, 5);
    EXPECT_TRUE(reaction.pending());
    reaction.drop();
    EXPECT_FALSE(reaction.pending());
    EXPECT_FALSE(inner()->hasFrameHook(inner()->totalFrames()));
    frames(20);
    EXPECT_EQ(runs, 0);
}

// afterPass: at the end of a loop's running pass (the loop goes on), after a one-shot's follow-up, at
// once with nothing running, and never for a reaction dropped or replaced first.
TEST_F(CharacterReactionTest, AfterPassRunsOnceAtTheEndOfTheRunningPass) {
    struct Case {
        const char* how;
        bool loop;
        int framesBefore;  // into the pass when it is asked
        int end;           // 0 runs its course, 1 dropped, 2 replaced by another reaction
    };
    const Case cases[] = {{"loop, mid-pass", true, 2, 0}, {"loop, in its second pass", true, 5, 0},
                          {"one-shot", false, 1, 0},      {"nothing running", false, 10, 0},
                          {"loop, dropped", true, 1, 1},  {"one-shot, replaced", false, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        reaction.drop();
        character->gotoAndStop(1);
        std::string seen;
        ASSERT_TRUE(reaction.play(
            character, "wrong", "mc", [&] { seen += "then;"; }, c.loop));
        frames(c.framesBefore);
        int frameAtPass = -1;
        reaction.afterPass([&] {
            seen += "pass;";
            frameAtPass = inner()->currentFrame();
        });
        if (c.end == 1) reaction.drop();
        if (c.end == 2) reaction.play(character, "right", "mc");
        frames(20);
        if (c.end != 0) {
            EXPECT_EQ(seen.find("pass"), std::string::npos) << seen;
            continue;
        }
        EXPECT_EQ(seen, c.loop ? "pass;" : "then;pass;");
        // A loop has begun its next pass and goes on; a one-shot asked after its end ran it at once.
        if (c.loop) {
            EXPECT_EQ(frameAtPass, 1);
            EXPECT_TRUE(reaction.pending());
        }
    }
}

// Torn down or dropped mid-way (the owner going, or the piece itself), nothing of it stays behind.
TEST_F(CharacterReactionTest, EndedMidwayItLeavesNoHookOrTimerAndNoFollowUpRuns) {
    struct Case {
        const char* how;
        const char* label;
        int end;  // 0 the owner's teardown, 1 drop(), 2 the piece destroyed
    };
    const Case cases[] = {{"teardown, long clip", "right", 0},  {"teardown, one-frame clip", "blink", 0},
                          {"drop, long clip", "right", 1},      {"drop, one-frame clip", "blink", 1},
                          {"destroyed, long clip", "right", 2}, {"destroyed, one-frame clip", "blink", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // The round before may have torn the owner down, so it is made fresh before a new piece is
        // tied to it.
        owner.reset();
        auto piece = std::make_unique<CharacterReaction>(t.runtime, owner);
        int runs = 0;
        ASSERT_TRUE(piece->play(character, c.label, "mc", [&] { ++runs; }));
        auto mc = inner();
        // Something must be registered at this point, or the zeros below would prove nothing.
        EXPECT_GT(registrations(), 0u);
        if (c.end == 0) owner.teardown();
        if (c.end == 1) piece->drop();
        if (c.end == 2) piece.reset();
        EXPECT_EQ(registrations(), 0u);
        EXPECT_EQ(timers(), 0u);
        EXPECT_FALSE(mc->hasFrameHook(mc->totalFrames()));
        // The third way of ending has destroyed the piece, so there is none left to ask.
        if (piece) {
            EXPECT_FALSE(piece->pending());
        }
        frames(20);
        EXPECT_EQ(runs, 0);
    }
}

}  // namespace
}  // namespace kittest
