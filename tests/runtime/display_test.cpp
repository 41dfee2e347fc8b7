/*
 * Pins down how display objects are placed, sized, ordered and hit, and how presses on the stage
 * become taps and drags. The geometry cases work on objects directly and mostly need no stage. The
 * pointer cases share one button on a stage and send input through the test driver, or post raw
 * events and run a frame; handlers write the names they see into taps, so both the receiver and
 * the order of delivery can be compared.
 */
#include <gtest/gtest.h>

#include "tests/support/test_runtime.h"

namespace rt {
namespace {

// The box starts at its own origin, so an object's position is also the top-left corner of what it
// draws. Alpha 0 gives a box that cannot be seen but still has its size.
std::shared_ptr<Shape> box(double w, double h, double alpha = 1) {
    auto s = Shape::create();
    s->fillRect(0, 0, w, h, 0xff0000, alpha);
    return s;
}

TEST(Geometry, PointsConvertThroughNestedTransforms) {
    testing::TestRuntime t;
    auto outer = Container::create();
    outer->setPosition(100, 50);
    outer->setScale(2);
    auto inner = Container::create();
    inner->setPosition(10, 0);
    inner->setRotation(90);
    outer->addChild(inner);
    t.runtime.stage->addChild(outer);
    // From the inside out: the quarter turn takes 5,0 to 0,5, the inner position makes it 10,5,
    // the scale of 2 gives 20,10, and the outer position gives 120,60. Applying scale and position
    // in the other order would give another point.
    Point g = inner->localToGlobal({5, 0});
    EXPECT_NEAR(g.x, 120, 1e-9);
    EXPECT_NEAR(g.y, 60, 1e-9);
    Point back = inner->globalToLocal(g);
    EXPECT_NEAR(back.x, 5, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);
}

TEST(Geometry, RotationIsKeptWithinAHalfTurn) {
    struct Case {
        double in, out;
    };
    // Whole turns are taken off or added until the angle fits: 190 - 360 = -170 and 725 - 720 = 5.
    // Exactly half a turn stays positive, so 540 becomes 180 and not -180.
    for (auto c : std::vector<Case>{{190, -170}, {-190, 170}, {360, 0}, {540, 180}, {-45, -45}, {725, 5}}) {
        auto s = Shape::create();
        s->setRotation(c.in);
        EXPECT_DOUBLE_EQ(s->rotation(), c.out) << c.in;
    }
}

TEST(Geometry, SizeComesFromContentAndIsSetThroughTheScale) {
    auto c = Container::create();
    auto b = box(300, 150);
    b->setPosition(-150, -75);
    c->addChild(b);
    c->addChild(Container::create());  // an empty child must not stretch the bounds to its origin
    // Each setter changes only its own axis. The content is 300 by 150, so a height of 120 means a
    // scale of 120 / 150 = 0.8, and the width set afterwards leaves that alone.
    c->setHeight(120);
    c->setWidth(240);
    EXPECT_DOUBLE_EQ(c->height(), 120);
    EXPECT_DOUBLE_EQ(c->width(), 240);
    EXPECT_DOUBLE_EQ(c->scaleY(), 0.8);
    auto empty = Container::create();
    empty->setHeight(50);  // nothing to size: unchanged, never NaN
    EXPECT_DOUBLE_EQ(empty->scaleY(), 1);
}

TEST(Geometry, ChildOrderOperations) {
    auto c = Container::create();
    auto a = box(1, 1), b = box(1, 1), d = box(1, 1);
    a->setName("a");
    b->setName("b");
    d->setName("d");
    c->addChild(a);
    c->addChild(b);
    // The order is now d, a, b. Moving d to index 2 closes the gap it leaves and gives a, b, d.
    c->addChildAt(d, 0);
    EXPECT_EQ(c->getChildAt(0), d);
    c->setChildIndex(d, 2);
    EXPECT_EQ(c->getChildIndex(d.get()), 2);
    EXPECT_EQ(c->getChildByName("b"), b);
    c->removeChild(box(1, 1));  // not a child: nothing happens
    EXPECT_EQ(c->numChildren(), 3);
    auto other = Container::create();
    other->addChild(a);  // moves
    EXPECT_EQ(c->numChildren(), 2);
    EXPECT_EQ(a->parent(), other.get());
}

// Adding an ancestor, or the object itself, is ignored without an error and leaves the tree as it
// was. A cycle would leave walks up or down the tree without an end.
TEST(Geometry, AnAncestorCannotBecomeAChild) {
    auto outer = Container::create();
    auto inner = Container::create();
    outer->addChild(inner);
    inner->addChild(outer);
    EXPECT_EQ(outer->parent(), nullptr);
    EXPECT_EQ(inner->parent(), outer.get());
    inner->addChild(inner);
    EXPECT_EQ(inner->numChildren(), 0);
}

// The button covers 100 to 200 on both axes. It records currentTarget, the object whose handler is
// running, while a stage handler can read target, the object that was hit.
struct PointerTest : ::testing::Test {
    void SetUp() override {
        button = Container::create();
        button->setName("button");
        button->addChild(box(100, 100, 0));  // fully transparent still takes taps
        button->setPosition(100, 100);
        t.runtime.stage->addChild(button);
        button->on(PointerType::Tap, owner,
                   [&](PointerEvent& e) { taps.push_back(e.currentTarget->name()); });
    }
    testing::TestRuntime t;
    Owner owner;
    ContainerPtr button;
    std::vector<std::string> taps;
};

TEST_F(PointerTest, TapReachesTheTopmostEnabledObjectAndBubbles) {
    auto cover = Container::create();
    cover->setName("cover");
    cover->addChild(box(50, 50));
    cover->setPosition(100, 100);
    t.runtime.stage->addChild(cover);
    t.runtime.stage->on(PointerType::Tap, owner,
                        [&](PointerEvent& e) { taps.push_back("stage:" + e.target->name()); });
    // The cover has no tap handler but still takes the hit. The event then bubbles through its
    // parents only, so the stage hears it and the button, a sibling underneath, does not.
    t.driver.tap(Point{120, 120});
    EXPECT_EQ(taps, (std::vector<std::string>{"stage:cover"}));
    taps.clear();
    // With pass-through on, the hit test goes on to the button below. The button's handler runs
    // before the stage's, as bubbling goes from the inside out.
    cover->setInputPassThrough(true);
    t.driver.tap(Point{120, 120});
    EXPECT_EQ(taps, (std::vector<std::string>{"button", "stage:button"}));
    taps.clear();
    cover->setInputPassThrough(false);
    cover->setVisible(false);
    t.driver.tap(Point{120, 120});
    EXPECT_EQ(taps, (std::vector<std::string>{"button", "stage:button"}));
}

// Boxes are half-open like the stage: a press on the far edge belongs to what lies beyond. The second
// button fills the stage's bottom-right corner, as the in-game next button does.
TEST_F(PointerTest, APressOnTheFarEdgeOfABoxMissesIt) {
    auto corner = Container::create();
    corner->setName("corner");
    corner->addChild(box(80, 60));
    corner->setPosition(1200, 660);
    t.runtime.stage->addChild(corner);
    corner->on(PointerType::Tap, owner, [&](PointerEvent& e) { taps.push_back(e.currentTarget->name()); });
    struct Case {
        Point at;
        const char* hit;  // "" for none
    };
    // The button owns 100 up to but not including 200, so 199.9 hits and 200 misses. The corner
    // box ends at 1200 + 80 = 1280 and 660 + 60 = 720, the points where the stage ends too.
    const Case cases[] = {{{100, 100}, "button"},  {{199.9, 199.9}, "button"},
                          {{200, 150}, ""},        {{150, 200}, ""},
                          {{200, 200}, ""},        {{99.9, 150}, ""},
                          {{1200, 660}, "corner"}, {{1279.9, 719.9}, "corner"},
                          {{1280, 719}, ""},       {{1279, 720}, ""},
                          {{1280, 720}, ""}};
    for (const auto& c : cases) {
        taps.clear();
        t.driver.tap(c.at);
        const std::vector<std::string> want =
            *c.hit ? std::vector<std::string>{c.hit} : std::vector<std::string>{};
        EXPECT_EQ(taps, want) << c.at.x << "," << c.at.y;
    }
}

TEST_F(PointerTest, APressThatRisesElsewhereIsNoTap) {
    // Both events are queued before the single frame runs, so the press and the release are
    // handled in the same frame. The press is on the button and the release is outside it.
    t.runtime.post({InputEvent::Kind::PointerDown, {150, 150}, 0});
    t.runtime.post({InputEvent::Kind::PointerUp, {500, 500}, 0});
    t.frames(1);
    EXPECT_TRUE(taps.empty());
}

TEST_F(PointerTest, DraggingFollowsThePointerWithinBounds) {
    Owner o;
    button->on(PointerType::Down, o, [&](PointerEvent&) { button->startDrag(false, Rect{0, 0, 300, 300}); });
    t.runtime.stage->on(PointerType::Up, o, [&](PointerEvent&) { button->stopDrag(); });
    // The press is 10,10 inside the button, and that offset is kept: 160 - 10 = 150 and 130 - 10 =
    // 120.
    t.driver.drag(Point{110, 110}, Point{160, 130});
    EXPECT_DOUBLE_EQ(button->x(), 150);
    EXPECT_DOUBLE_EQ(button->y(), 120);
    // The pointer asks for 890,890 and the bounds hold it at 300,300. They limit the button's
    // position, not its far edge, which reaches 400.
    t.driver.drag(Point{160, 130}, Point{900, 900});
    EXPECT_DOUBLE_EQ(button->x(), 300);
    EXPECT_DOUBLE_EQ(button->y(), 300);
    t.driver.drag(Point{900, 900}, Point{950, 950});  // released: no longer follows
    EXPECT_DOUBLE_EQ(button->x(), 300);
}

TEST_F(PointerTest, BringingADraggedObjectToTheFrontKeepsTheDrag) {
    Owner o;
    // The button is already a child of the stage, so adding it again takes it out and puts it back
    // on top in the middle of its own drag. If that ended the drag, the button would stay at
    // 100,100.
    button->on(PointerType::Down, o, [&](PointerEvent&) {
        button->startDrag();
        t.runtime.stage->addChild(button);  // to the top, as games do with a picked piece
    });
    t.runtime.stage->on(PointerType::Up, o, [&](PointerEvent&) { button->stopDrag(); });
    t.driver.drag(Point{110, 110}, Point{160, 130});
    EXPECT_DOUBLE_EQ(button->x(), 150);
    EXPECT_DOUBLE_EQ(button->y(), 120);
}

TEST_F(PointerTest, BoundingBoxesHitInStageSpace) {
    auto far = Container::create();
    far->addChild(box(10, 10));
    auto holder = Container::create();
    holder->setPosition(195, 195);
    holder->addChild(far);
    t.runtime.stage->addChild(holder);
    // In stage space the small box spans 195 to 205 and overlaps the button's 100 to 200. With the
    // holder at 201 it starts beyond the button's edge. Compared in their own coordinates the two
    // boxes would overlap both times.
    EXPECT_TRUE(button->hitTestObject(*far));
    holder->setX(201);
    EXPECT_FALSE(button->hitTestObject(*far));
}

TEST_F(PointerTest, HeadlessPathsFindVisibleDescendantsTopmostFirst) {
    auto inner = Container::create();
    inner->setName("playBtn");
    inner->addChild(box(10, 10));
    button->addChild(inner);
    // A path may start at any depth, so the bare name finds the nested object as well as the full
    // path does. A hidden object is not found, and a failed search gives null.
    EXPECT_EQ(t.driver.find("button/playBtn"), inner.get());
    EXPECT_EQ(t.driver.find("playBtn"), inner.get());
    EXPECT_EQ(t.driver.find("button/nothing"), nullptr);
    inner->setVisible(false);
    EXPECT_EQ(t.driver.find("playBtn"), nullptr);
}

}  // namespace
}  // namespace rt
