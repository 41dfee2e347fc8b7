/*
 * Plays star bursts from a small bundle written to disk and checks where, when and how long they
 * show. showStars only makes a request: the burst appears once the bundle has arrived, is added to
 * the target's parent at the target's position, and leaves on its last frame. The handler shows
 * one burst at a time, so a newer request, removeAllStuff or the context's hook ends the one that
 * is running or pending.
 */
#include "app/kit/star_anim_handler.h"

#include <gtest/gtest.h>

#include "runtime/display/shape.h"
#include "tests/kit/kit_fixture.h"

namespace kittest {
namespace {

using apptest::clipChild;
using apptest::rectChild;
using nlohmann::json;

struct Burst {
    const char* label;
    int frames;
};
// The lengths all differ, so a burst that ends on the expected frame is also the right one. The
// order here decides which frame of "mainAct" each label gets.
const Burst kBursts[] = {{StarAnimHandler::kMulticolorStars, 6},
                         {StarAnimHandler::kMulticolorCircular, 8},
                         {StarAnimHandler::kYellowCircularStars, 10},
                         {StarAnimHandler::kYellowStars, 12}};

// "mainAct" with one labelled frame a burst; each burst's "starAnimation" holds a marker named by its label.
std::string starsBundle() {
    json children = json::array();
    json labels = json::object();
    int frame = 1;
    for (const Burst& b : kBursts) {
        auto anim = clipChild(StarAnimHandler::kStarAnimation, b.frames,
                              json::array({rectChild(b.label, 4, 4)}), 400, 400);
        // Equal from and to keep each animation on a single frame of "mainAct", so going to a
        // label leaves just that burst in place.
        anim["from"] = anim["to"] = frame;
        children.push_back(anim);
        // The label takes the current frame and then moves on, so the four bursts sit on frames 1
        // to 4. The clip length of 4 below has to match the number of bursts.
        labels[b.label] = frame++;
    }
    auto mainAct = clipChild(StarAnimHandler::kMainAct, 4, children, 200, 200);
    mainAct["clip"]["labels"] = labels;
    return apptest::bundle(json::array({mainAct}));
}

struct StarAnimHandlerTest : KitFixture {
    StarAnimHandlerTest() {
        writeFile(std::string(StarAnimHandler::kFolder) + StarAnimHandler::STAR_ANIM, starsBundle());
        // The offset and scale make the layer's coordinates differ from the game's: the target at
        // (30, 40) lies at (160, 130) in the game. A burst placed in the wrong space would
        // therefore miss the target's x and y.
        layer->setPosition(100, 50);
        layer->setScale(2);
        game->addChild(layer);
        target = addTarget(30, 40);
        other = addTarget(300, 200);
    }
    rt::DisplayObjectPtr addTarget(double x, double y) {
        auto shape = rt::Shape::create();
        shape->fillRect(-20, -20, 40, 40, 0x00ff00);
        shape->setPosition(x, y);
        layer->addChild(shape);
        return shape;
    }
    StarAnimHandler& kit() { return ctx.starAnimHandler(); }
    bool untilBurst() {
        return runUntil([&] { return kit().burst() != nullptr; }, 1000);
    }
    int burstsShown() const {
        int n = 0;
        // Adds 1 for each match, looking only at the layer's direct children; a burst added
        // elsewhere is not counted.
        for (const auto& child : layer->children()) n += child->name() == StarAnimHandler::kMainAct;
        return n;
    }

    rt::ContainerPtr layer = rt::Container::create();
    rt::DisplayObjectPtr target, other;
};

TEST_F(StarAnimHandlerTest, PlaysTheLabelledBurstOnceOnTheTargetInItsOwnLayer) {
    for (const Burst& b : kBursts) {
        SCOPED_TRACE(b.label);
        kit().showStars(game, target, b.label);
        EXPECT_EQ(burstsShown(), 0) << "nothing before the bundle arrives";
        ASSERT_TRUE(untilBurst());
        auto mainAct = kit().mainAct();
        EXPECT_EQ(mainAct->parent(), layer.get());
        // The game holds the layer and nothing else, so the container passed to showStars is not
        // where the burst goes.
        EXPECT_EQ(game->numChildren(), 1) << "the container only kept";
        EXPECT_DOUBLE_EQ(mainAct->x(), target->x());
        EXPECT_DOUBLE_EQ(mainAct->y(), target->y());
        EXPECT_EQ(mainAct->currentLabel(), b.label);
        auto burst = kit().burst();
        // The marker carries the label's name, which proves that the inner animation is the right
        // one and not just the outer label.
        EXPECT_TRUE(burst->getChildByName(b.label));
        EXPECT_EQ(burst->currentFrame(), 1);
        EXPECT_TRUE(burst->isPlaying());

        // The burst is on frame 1 when found, so this stops one frame before its end. For a length
        // of 6, four frames lead to frame 5, and the next one reaches 6 and removes it.
        frames(b.frames - 2);
        EXPECT_EQ(mainAct->parent(), layer.get());
        frames(1);
        EXPECT_EQ(mainAct->parent(), nullptr) << "gone on the last frame";
        // The clip is rewound as it is removed.
        EXPECT_EQ(burst->currentFrame(), 1);
        EXPECT_FALSE(kit().burst());
        frames(20);
        EXPECT_EQ(burstsShown(), 0);
    }
}

TEST_F(StarAnimHandlerTest, IsSizedInTheTargetParentsUnits) {
    kit().showStars(game, target, StarAnimHandler::kYellowStars);
    ASSERT_TRUE(untilBurst());
    // Sized on the frame it was added at, before going to the label.
    kit().mainAct()->gotoAndStop(1);
    // The height is measured in the layer's units, with no correction for its scale of 2, so in
    // the game's units the burst is 0.05 * H() high.
    EXPECT_NEAR(kit().mainAct()->height(), 0.025 * H(), 1e-6);
    EXPECT_NEAR(kit().mainAct()->scaleX(), kit().mainAct()->scaleY(), 1e-12);
}

TEST_F(StarAnimHandlerTest, ASecondBurstRemovesTheRunningOneAtOnce) {
    kit().showStars(game, target, StarAnimHandler::kYellowStars);
    ASSERT_TRUE(untilBurst());
    auto first = kit().mainAct();
    kit().showStars(game, other, StarAnimHandler::kMulticolorStars);
    // The old burst goes during the call itself, before the new one has loaded, so for a while
    // none is shown.
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_FALSE(kit().burst());
    ASSERT_TRUE(untilBurst());
    EXPECT_EQ(burstsShown(), 1);
    EXPECT_DOUBLE_EQ(kit().mainAct()->x(), other->x());
}

TEST_F(StarAnimHandlerTest, OfOverlappingRequestsOnlyTheLatestShows) {
    kit().showStars(game, target, StarAnimHandler::kYellowStars);
    kit().showStars(game, other, StarAnimHandler::kMulticolorCircular);
    ASSERT_TRUE(untilBurst());
    // Watches a few more frames in case the first request's burst turns up late. The latest burst
    // lasts 8 frames, so it is still running after three.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(burstsShown(), 1);
        frames(1);
    }
    ASSERT_TRUE(kit().mainAct());
    EXPECT_DOUBLE_EQ(kit().mainAct()->x(), other->x());
    EXPECT_EQ(kit().mainAct()->currentLabel(), StarAnimHandler::kMulticolorCircular);
}

TEST_F(StarAnimHandlerTest, ABurstWhoseTargetIsNoLongerPlacedIsSkipped) {
    struct Case {
        const char* what;
        // Takes the fixture as an argument, so the table's lambdas need no capture.
        std::function<void(StarAnimHandlerTest&)> lose;
    };
    const Case cases[] = {
        {"taken out of its parent", [](StarAnimHandlerTest& f) { f.layer->removeChild(f.target.get()); }},
        {"dropped",
         [](StarAnimHandlerTest& f) {
             // Here the test also gives up its own pointer, while in the first case the target
             // lives on without a parent. Both must end the same way.
             f.layer->removeChild(f.target.get());
             f.target.reset();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        target = addTarget(30, 40);
        kit().showStars(game, target, StarAnimHandler::kYellowStars);
        c.lose(*this);
        frames(10);
        EXPECT_FALSE(kit().burst());
        EXPECT_EQ(burstsShown(), 0);
        // Searches through the driver as well, since burstsShown() looks no further than the
        // layer.
        EXPECT_EQ(t.driver.find(StarAnimHandler::kMainAct), nullptr);
        EXPECT_TRUE(logged("no parent"));
    }
}

TEST_F(StarAnimHandlerTest, RemoveAllStuffEndsARunningOrPendingBurst) {
    kit().removeAllStuff();  // harmless with none
    kit().showStars(game, target, StarAnimHandler::kYellowStars);
    // The request is withdrawn before its bundle can arrive, so there is no burst to take down,
    // only one to prevent.
    kit().removeAllStuff();
    frames(10);
    EXPECT_EQ(burstsShown(), 0) << "a pending one never shows";

    kit().showStars(game, target, StarAnimHandler::kYellowStars);
    ASSERT_TRUE(untilBurst());
    auto mainAct = kit().mainAct();
    kit().removeAllStuff();
    EXPECT_EQ(mainAct->parent(), nullptr);
    EXPECT_FALSE(kit().burst());
    // Nothing is running at this point, so the hook must cope with that; its second call below
    // withdraws a pending request.
    ctx.hooks.removeInstructionStuff();  // a transition start does the same
    kit().showStars(game, target, StarAnimHandler::kYellowStars);
    ctx.hooks.removeInstructionStuff();
    frames(10);
    EXPECT_EQ(burstsShown(), 0);
}

TEST_F(StarAnimHandlerTest, AnUnknownLabelShowsNothing) {
    kit().showStars(game, target, "purplestars");
    frames(10);
    EXPECT_EQ(burstsShown(), 0);
    // The label is found to be missing only after the request was made, so the caller learns of it
    // from the log and not from a result.
    EXPECT_TRUE(logged("purplestars"));
}

}  // namespace
}  // namespace kittest
