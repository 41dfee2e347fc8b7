/*
 * Checks the pointing hand that taps on a tile or slides from one to another. The tile lies in a
 * shifted, scaled and turned board while the hand lives in the game container, so its place is
 * right only if converted through the board. Time is driven frame by frame, which lets the tests
 * watch the slide restart and prove that a removed hand stays still.
 */
#include "app/kit/hand_tutorial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/kit/kit_symbols.h"
#include "runtime/display/clip.h"
#include "runtime/display/shape.h"
#include "tests/kit/kit_fixture.h"

namespace kittest {
namespace {

// One length covers both axes, so a single tolerance serves for a whole point.
double distance(rt::Point a, rt::Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

struct HandTutorialTest : KitFixture {
    HandTutorialTest() {
        // Offset, scale and turn together keep board and stage coordinates apart. The scale alone
        // takes the tile's (40, 60) to (60, 90) before the turn and the shift.
        board->setPosition(200, 100);
        board->setScale(1.5);
        board->setRotation(30);
        game->addChild(board);
        tile = addTile(*board, 40, 60);
        // Placed straight in the game container at the stage origin, so its x and y are already
        // stage coordinates.
        slot = addTile(*game, 900, 500);
    }
    static rt::DisplayObjectPtr addTile(rt::Container& parent, double x, double y, double size = 60) {
        // A container: plain content takes its hits for its parent.
        auto tile = rt::Container::create();
        auto shape = rt::Shape::create();
        // Drawn around the origin: a size of 60 spans -30 to 30, which makes the tile's position
        // its centre.
        shape->fillRect(-size / 2, -size / 2, size, size, 0x3366ff);
        tile->addChild(shape);
        tile->setPosition(x, y);
        parent.addChild(tile);
        return tile;
    }
    HandTutorial& kit() { return ctx.handTutorial(); }
    // Relative to the hand's parent, the game container, and so comparable with what localToGlobal
    // returns.
    rt::Point handAt() { return {kit().hand()->x(), kit().hand()->y()}; }

    rt::ContainerPtr board = rt::Container::create();
    rt::DisplayObjectPtr tile, slot;
};

TEST_F(HandTutorialTest, TheTappingHandSitsOnTheClipsStagePointAndAnimatesItself) {
    kit().TapAnimation(game, tile.get(), board.get());
    auto hand = std::dynamic_pointer_cast<rt::Clip>(kit().hand());
    ASSERT_TRUE(hand);
    EXPECT_EQ(hand->parent(), game.get());
    EXPECT_NEAR(hand->height(), 0.12 * H(), 1e-6);
    const rt::Point expected = board->localToGlobal({tile->x(), tile->y()});
    EXPECT_NEAR(distance(handAt(), expected), 0, 1e-9);
    EXPECT_GT(distance(handAt(), {tile->x(), tile->y()}), 10) << "converted, not copied";

    EXPECT_EQ(hand->totalFrames(), KitSymbols::kTapFrames);
    frames(5);
    EXPECT_GT(hand->currentFrame(), 1);
    EXPECT_NEAR(distance(handAt(), expected), 0, 1e-9) << "it taps in place";
}

TEST_F(HandTutorialTest, TheHandLetsTapsThroughToTheTileItPointsAt) {
    int taps = 0;
    rt::Owner owner;
    // At the board's scale this tile is 600 stage units wide, leaving ample room for the hand's
    // centre to fall on it.
    auto big = addTile(*board, 40, 60, 400);
    big->on(rt::PointerType::Tap, owner, [&](rt::PointerEvent&) { ++taps; });
    kit().TapAnimation(game, big.get(), board.get());
    const rt::Point onHand = rt::HeadlessDriver::centreOf(*kit().hand());
    // Makes sure the tap really meets the hand; otherwise the test could pass without the hand
    // being in the way.
    ASSERT_TRUE(kit().hand()->hitTestPoint(onHand));
    t.driver.tap(onHand);
    EXPECT_EQ(taps, 1);
}

TEST_F(HandTutorialTest, TheDraggingHandSlidesFromStartToEndEveryTwoSeconds) {
    kit().DragAnimation(game, tile.get(), board.get(), slot.get(), nullptr);
    ASSERT_TRUE(kit().hand());
    EXPECT_NEAR(kit().hand()->height(), 0.12 * H(), 1e-6);
    const rt::Point from = board->localToGlobal({tile->x(), tile->y()});
    const rt::Point to{slot->x(), slot->y()};  // no parent: taken as it is
    EXPECT_NEAR(distance(kit().fromPos(), from), 0, 1e-9);
    EXPECT_NEAR(distance(kit().toPos(), to), 0, 1e-9);
    EXPECT_NEAR(distance(handAt(), from), 0, 1e-9);

    std::vector<double> restarts;
    double closest = 1e9;
    std::vector<double> closestBeforeRestart;
    rt::Point last = handAt();
    const double start = now();
    // Long enough for the restarts at 2000, 4000 and 6000 ms, with 100 ms to spare, and well short
    // of a fourth.
    while (now() - start < 6100) {
        frames(1);
        const rt::Point p = handAt();
        // A restart is a return to the start from more than one unit away. The second condition
        // keeps a hand still resting at the start from being counted.
        if (distance(p, from) < 1e-9 && distance(last, from) > 1) {
            restarts.push_back(now() - start);
            closestBeforeRestart.push_back(closest);
            // Forgets the finished pass, so the next one has to reach the end by itself.
            closest = 1e9;
        }
        // Keeps the nearest approach of the current pass, since the hand may never be seen exactly
        // on the end.
        closest = std::min(closest, distance(p, to));
        last = p;
    }
    ASSERT_EQ(restarts.size(), 3u);
    for (std::size_t i = 0; i < restarts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(restarts[i], 2000.0 * double(i + 1), 40);
        // The last step lands on the end and starts over within the same tick.
        EXPECT_LT(closestBeforeRestart[i], 1.0) << "came to the end before starting over";
    }
}

TEST_F(HandTutorialTest, ANewHandReplacesTheOneShown) {
    kit().DragAnimation(game, tile.get(), board.get(), slot.get(), game.get());
    auto drag = kit().hand();
    kit().TapAnimation(game, slot.get(), game.get());
    auto tap = kit().hand();
    EXPECT_NE(tap, drag);
    EXPECT_EQ(drag->parent(), nullptr);
    EXPECT_FALSE(t.runtime.tweens.isTweening(drag.get()));
    EXPECT_EQ(game->numChildren(), 3) << "the board, the slot and one hand";
    EXPECT_EQ(tap->parent(), game.get());
}

TEST_F(HandTutorialTest, RemoveAllStuffTakesTheHandAwayAndIsHarmlessWithoutOne) {
    kit().removeAllStuff();
    kit().DragAnimation(game, tile.get(), board.get(), slot.get(), game.get());
    // Holding the pointer keeps the hand alive after its removal, so its position can still be
    // read.
    auto hand = kit().hand();
    frames(10);
    kit().removeAllStuff();
    EXPECT_EQ(hand->parent(), nullptr);
    EXPECT_FALSE(kit().hand());
    EXPECT_FALSE(t.runtime.tweens.isTweening(hand.get()));
    const rt::Point at{hand->x(), hand->y()};
    // 2500 ms is one pass and a quarter, so a loop still running would not bring the hand back to
    // the same spot.
    runMs(2500);
    EXPECT_NEAR(distance({hand->x(), hand->y()}, at), 0, 1e-9) << "no loop goes on";
    kit().removeAllStuff();

    kit().TapAnimation(game, tile.get(), board.get());
    // The context's hook must take the hand away just as a direct call does.
    ctx.hooks.removeInstructionStuff();
    EXPECT_FALSE(kit().hand());
}

}  // namespace
}  // namespace kittest
