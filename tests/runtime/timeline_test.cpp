/*
 * Checks how a clip moves along its timeline. SetUp parses a ten-frame document, makes its root
 * clip and puts it on the stage, where it plays from frame 1. Each tick() then advances it by one
 * frame, while the goto calls move it at once. Arriving at a frame first brings the children in
 * line with their spans and then runs the hook set there, and hooks record themselves in fired.
 */
#include <gtest/gtest.h>

#include "runtime/display/bundle.h"
#include "tests/support/test_runtime.h"

namespace rt {
namespace {

// A 10-frame clip: "badge" lives on frames 3..6 and moves from x 0 to 30, "tail" on 8..10, labels at 1 and 8.
const char* kTimeline = R"({
  "format": "brimwick-bundle", "version": 1, "root": "Main",
  "symbols": {
    "Main": { "type": "clip", "frames": 10, "labels": { "start": 1, "end": 8 },
              "children": [
                { "name": "badge", "symbol": "Dot", "from": 3, "to": 6,
                  "keys": [ { "frame": 3, "x": 0 }, { "frame": 6, "x": 30 } ] },
                { "name": "tail", "symbol": "Dot", "from": 8 } ] },
    "Dot": { "type": "shape", "rects": [ { "x": 0, "y": 0, "w": 10, "h": 10, "color": "#ff0000" } ] }
  }
})";

struct TimelineTest : ::testing::Test {
    void SetUp() override {
        auto parsed = parseBundle(kTimeline);
        // The parser returns either a document or an error text. The message after << is evaluated
        // only when the check fails, so asking for the text cannot throw on a good document.
        ASSERT_TRUE(std::holds_alternative<BundleDocument>(parsed)) << std::get<std::string>(parsed);
        doc = std::get<BundleDocument>(parsed);
        clip = Clip::create(doc.root);
        // A clip that is not on the stage does not advance, so without this the ticks would do
        // nothing.
        t.runtime.stage->addChild(clip);
    }
    void tick() { t.frames(1); }

    testing::TestRuntime t;
    BundleDocument doc;
    ClipPtr clip;
    Owner owner;
    std::vector<int> fired;
};

TEST_F(TimelineTest, PlayingClipLoopsAndHooksFireOnPlayLoopAndGoto) {
    clip->setFrameHook(1, owner, [&] { fired.push_back(1); });
    clip->setFrameHook(4, owner, [&] { fired.push_back(4); });
    for (int i = 0; i < 10; ++i) tick();  // 1 -> 2 ... 10 -> 1
    EXPECT_EQ(clip->currentFrame(), 1);
    // The hook on frame 1 is missing at the start, because the clip was already there when it was
    // set. It fires when the clip loops round on the tenth tick, after the one on 4.
    EXPECT_EQ(fired, (std::vector<int>{4, 1}));
    // A goto runs the hook within the call, without waiting for a tick.
    clip->gotoAndStop(4);
    EXPECT_EQ(fired, (std::vector<int>{4, 1, 4}));
    tick();
    EXPECT_EQ(clip->currentFrame(), 4);
}

TEST_F(TimelineTest, HookSetOnTheCurrentFrameWaitsForTheNextArrival) {
    clip->gotoAndStop(5);
    clip->setFrameHook(5, owner, [&] { fired.push_back(5); });
    EXPECT_TRUE(fired.empty());
    // Starts one frame short, so the tick arrives at 5 by playing.
    clip->gotoAndPlay(4);
    tick();
    EXPECT_EQ(fired, (std::vector<int>{5}));
}

TEST_F(TimelineTest, SettingAHookAgainReplacesIt) {
    clip->setFrameHook(2, owner, [&] { fired.push_back(-1); });
    clip->setFrameHook(2, owner, [&] { fired.push_back(2); });
    tick();
    EXPECT_EQ(fired, (std::vector<int>{2}));
}

TEST_F(TimelineTest, AHookSetPastTheLastFrameIsClearedByTheSameNumber) {
    // The clip has ten frames, so 99 is brought down to 10. Clearing has to limit the number the
    // same way, or a hook set with 99 could not be removed with 99.
    clip->setFrameHook(99, owner, [&] { fired.push_back(10); });
    EXPECT_TRUE(clip->hasFrameHook(10));
    clip->clearFrameHook(99);
    EXPECT_FALSE(clip->hasFrameHook(10));
}

TEST_F(TimelineTest, HookSeesTheChildrenOfItsFrame) {
    DisplayObjectPtr seen;
    // A label works in place of a number; "end" is frame 8, where tail begins and badge has been
    // gone since frame 6. Finding tail shows that the children are placed before the hook runs.
    clip->setFrameHook("end", owner, [&] { seen = clip->getChildByName("tail"); });
    clip->gotoAndStop("end");
    ASSERT_TRUE(seen);
    EXPECT_EQ(clip->getChildByName("badge"), nullptr);
}

TEST_F(TimelineTest, AHookThatJumpsItsOwnClipEndsThatClipsHooksForTheTick) {
    clip->setFrameHook(2, owner, [&] {
        fired.push_back(2);
        // Outside a hook this goto would run the hook on 6 at once. From inside one it moves and
        // stops the clip but starts no further hook, so hooks that jump to each other cannot chase
        // round forever.
        clip->gotoAndStop(6);
    });
    clip->setFrameHook(6, owner, [&] { fired.push_back(6); });
    tick();
    EXPECT_EQ(fired, (std::vector<int>{2}));
    EXPECT_EQ(clip->currentFrame(), 6);
    EXPECT_FALSE(clip->isPlaying());
}

TEST_F(TimelineTest, EnteringASpanMakesAFreshInstanceAndStayingInsideKeepsIt) {
    clip->gotoAndStop(3);
    auto first = clip->getChildByName("badge");
    ASSERT_TRUE(first);  // visible to a lookup right after the go-to
    // Frame 5 lies two of the three steps from 3 to 6, so x is 30 * 2 / 3 = 20.
    clip->gotoAndStop(5);
    EXPECT_EQ(clip->getChildByName("badge"), first);
    EXPECT_DOUBLE_EQ(first->x(), 20);  // keyframes blend: 0 at 3, 30 at 6
    // Past the end of the span the clip lets go of the child. The object itself lives on through
    // first, without a parent.
    clip->gotoAndStop(7);
    EXPECT_EQ(clip->getChildByName("badge"), nullptr);
    EXPECT_EQ(first->parent(), nullptr);
    clip->gotoAndStop(4);
    auto second = clip->getChildByName("badge");
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
}

TEST_F(TimelineTest, KeyframesLeaveAChildAloneOnceTheAppMovedIt) {
    clip->gotoAndStop(3);
    auto badge = clip->getChildByName("badge");
    // Setting the position by hand takes the child away from its keyframes for good; frame 6 would
    // otherwise put it at 30.
    badge->setX(99);
    clip->gotoAndStop(6);
    EXPECT_DOUBLE_EQ(badge->x(), 99);
}

TEST_F(TimelineTest, UnknownLabelIsALoggedNoOp) {
    clip->gotoAndStop(2);
    // An unknown label changes neither the frame nor the stopped state, even though the call asks
    // to play.
    clip->gotoAndPlay("nowhere");
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_TRUE(t.runtime.log.contains("nowhere"));
}

TEST_F(TimelineTest, LabelsAreListedInFrameOrderAndTheCurrentLabelFollowsThePlayhead) {
    auto labels = clip->labels();
    ASSERT_EQ(labels.size(), 2u);
    // "start" comes before "end" by frame, where sorting by name would turn them round.
    EXPECT_EQ(labels[0], (std::pair<std::string, int>{"start", 1}));
    EXPECT_EQ(labels[1], (std::pair<std::string, int>{"end", 8}));
    clip->gotoAndStop(9);
    // The current label is the nearest one at or before the playhead: frame 9 belongs to the label
    // on 8, and frame 7 falls back to the one on 1.
    EXPECT_EQ(clip->currentLabel(), "end");
    clip->prevFrame();
    clip->prevFrame();
    EXPECT_EQ(clip->currentFrame(), 7);
    EXPECT_EQ(clip->currentLabel(), "start");
}

TEST_F(TimelineTest, ClipsOffStageDoNotPlay) {
    t.runtime.stage->removeChild(clip);
    tick();
    EXPECT_EQ(clip->currentFrame(), 1);
}

}  // namespace
}  // namespace rt
