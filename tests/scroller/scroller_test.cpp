/*
 * Runs a Scroller inside a whole Runtime: pointer events are posted in stage coordinates, frames
 * are ticked, and the resulting scroll position, taps, bars and clips are checked. The fixture
 * builds a hit area with a strip of buttons but no scroller, so a test can change the scene before
 * it calls attach(). The gesture helpers tick as they go, and settle() ticks on until the motion
 * ends. Listeners on the buttons count taps, which is how a swallowed tap shows. Throughout,
 * scroll is how far the content has moved left of its resting place: content x is viewport x minus
 * scrollX.
 */
#include "runtime/display/scroller.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/engine/runtime.h"
#include "runtime/net/recording_http_client.h"
#include "tests/support/temp_dir.h"

namespace {

using rt::ContainerPtr;
using rt::InputEvent;
using rt::Point;
using rt::Rect;
using rt::Scroller;

using rt::testing::TempDir;

// A strip of buttons wider than its viewport, as the set selection has: the hit area sits at (20, 500) on
// stage, the viewport at (40, 10) in it, so stage, hit-area and content coordinates all differ.
constexpr Rect kViewport{40, 10, 1000, 100};
constexpr double kButtonWidth = 100;
constexpr double kPitch = 110;
constexpr int kButtons = 17;
// The last button has no gap after it, so one gap of 10 comes off 17 * 110.
constexpr double kContentWidth = kButtons * kPitch - (kPitch - kButtonWidth);  // 1860
constexpr double kMaxScroll = kContentWidth - kViewport.width;                 // 860

// Everything is public because the functions in CatchCase drive the fixture from outside it.
class ScrollerTest : public ::testing::Test {
  public:
    ScrollerTest() {
        rt::RuntimeOptions options;
        options.installDir = install_.path();
        options.storageDir = storage_.path();
        options.width = 1280;
        options.height = 720;
        options.seed = 7;
        options.driveMixer = true;
        options.makeHttp = [](rt::Log& log) { return std::make_unique<rt::RecordingHttpClient>(log); };
        runtime = std::make_unique<rt::Runtime>(std::move(options));

        hit = rt::Container::create();
        hit->setPosition(20, 500);
        auto backdrop = rt::Shape::create();
        backdrop->fillRect(0, 0, 1100, 120, 0, 0);  // takes presses between the buttons
        // Added before the content, so it lies beneath the buttons.
        hit->addChild(backdrop);
        content = rt::Container::create();
        content->setPosition(kViewport.x, kViewport.y);
        hit->addChild(content);
        runtime->stage->addChild(hit);
        addButtons(kButtons);
    }

    // Places the new buttons from x = 0 whatever is there already, while their indexes go on from
    // buttons.size(). To build a different strip, take the children out and clear both `buttons`
    // and `taps` first.
    void addButtons(int count) {
        for (int i = 0; i < count; ++i) {
            auto button = rt::Container::create();
            auto face = rt::Shape::create();
            face->fillRect(0, 0, kButtonWidth, 100, 0x3366cc);
            button->addChild(face);
            button->setPosition(i * kPitch, 0);
            button->setName("button" + std::to_string(i));
            // Read before the push_back, so it is this button's own place in `buttons` and `taps`.
            // The listener keeps the index and not a reference to the counter, since `taps` may
            // reallocate as it grows.
            int index = static_cast<int>(buttons.size());
            button->on(rt::PointerType::Tap, owner, [this, index](rt::PointerEvent&) { ++taps[index]; });
            content->addChild(button);
            buttons.push_back(button);
            taps.push_back(0);
        }
    }

    // Horizontal scrolling only. The new scroller is made before the old pointer is replaced, so a
    // test that attaches a second time resets `scroller` first, or two would briefly share the
    // content.
    void attach() { scroller = Scroller::attach(*runtime, hit, content, kViewport, true, false); }

    // Frames last as long as the stage's current rate says: 12 of them are 200 ms at 60 fps but
    // 500 ms at 24.
    void tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime->tick(runtime->frameMs());
    }
    // Posts without ticking, which lets fling() put two events into one frame; down(), move() and
    // up() each run a frame after theirs.
    void post(InputEvent::Kind kind, Point p, int id = 0) { runtime->post({kind, p, id}); }
    void down(Point p, int id = 0) {
        post(InputEvent::Kind::PointerDown, p, id);
        tick();
    }
    void move(Point p, int id = 0) {
        post(InputEvent::Kind::PointerMove, p, id);
        tick();
    }
    void up(Point p, int id = 0) {
        post(InputEvent::Kind::PointerUp, p, id);
        tick();
    }
    // Ticks until the scroller rests; false if it never does within ten seconds.
    bool settle() {
        // Motion is checked before each tick, so a scroller already at rest returns true without
        // any time passing.
        for (int i = 0; i < 600; ++i) {
            if (!scroller->moving()) return true;
            tick();
        }
        return false;
    }

    // Stage point of a button's centre, wherever the content is now.
    Point onButton(int i) const { return buttons[i]->localToGlobal({kButtonWidth / 2, 50}); }
    // The default y is the middle of the viewport, which spans 10 to 110 in the hit area. With the
    // hit area at (20, 500), inHitArea(500) is (520, 560) on stage.
    Point inHitArea(double x, double y = 60) const { return hit->localToGlobal({x, y}); }
    // The button whose centre is nearest to a hit-area x.
    int buttonNear(double x) const {
        // Needs at least one button; on a tie the lower index wins. With the content at its origin
        // the centres lie at 90 + 110 * i, so x = 520 finds button 4, centred at 530.
        int best = 0;
        for (int i = 1; i < static_cast<int>(buttons.size()); ++i)
            if (std::abs(hit->globalToLocal(onButton(i)).x - x) <
                std::abs(hit->globalToLocal(onButton(best)).x - x))
                best = i;
        return best;
    }
    int totalTaps() const { return std::accumulate(taps.begin(), taps.end(), 0); }

    // A press moved at a steady speed (stage px/ms along x) for about `ms`, released at full speed.
    void fling(Point from, double speed, double ms) {
        down(from);
        // Rounds to whole frames: 200 ms makes 12 steps at 60 fps, and 5 at 24 fps (4.8 rounded),
        // or about 208 ms. Positions are worked out from the frame time, so the speed is exact at
        // either rate and only the length varies.
        int steps = static_cast<int>(ms / runtime->frameMs() + 0.5);
        for (int k = 1; k <= steps; ++k) {
            Point p{from.x + speed * k * runtime->frameMs(), from.y};
            post(InputEvent::Kind::PointerMove, p);
            // The release goes into the same frame as the last move. A frame between them would
            // count as time held still and lower the release speed.
            if (k == steps) post(InputEvent::Kind::PointerUp, p);
            tick();
        }
    }

    // Members are destroyed from the last to the first: the scroller goes before the containers,
    // those before the runtime, and the two directories outlive the runtime that was given their
    // paths.
    TempDir install_, storage_;
    std::unique_ptr<rt::Runtime> runtime;
    rt::Owner owner;
    ContainerPtr hit;
    ContainerPtr content;
    std::vector<ContainerPtr> buttons;
    // Taps per button, in step with `buttons`: taps[i] belongs to buttons[i].
    std::vector<int> taps;
    std::shared_ptr<Scroller> scroller;
};

// --- dragging --------------------------------------------------------------------------------------------

struct DragCase {
    const char* name;
    double startScroll;
    std::vector<Point> moves;  // pointer offsets from the press, stage px
    double expectedScroll;     // while the pointer is still down
};

// Names the case when a test of it fails.
void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.name;
}

class ScrollerDrag : public ScrollerTest, public ::testing::WithParamInterface<DragCase> {};

// The offsets are measured from the press and not from the move before, so the expected scroll
// follows from the last one alone. In back_and_forth a start of 300 and a final offset of -50 give
// 350.
TEST_P(ScrollerDrag, ContentFollowsThePointerAndScrollMatchesItsPosition) {
    const DragCase& c = GetParam();
    attach();
    scroller->scrollTo(c.startScroll, 0);
    Point press = inHitArea(500);
    down(press);
    for (Point d : c.moves) move({press.x + d.x, press.y + d.y});

    EXPECT_TRUE(scroller->dragging());
    EXPECT_DOUBLE_EQ(scroller->scrollX(), c.expectedScroll);
    // The content must be where the scroller says it is: a scroll of 150 puts it at 40 - 150 =
    // -110.
    EXPECT_DOUBLE_EQ(content->x(), kViewport.x - scroller->scrollX());
    EXPECT_DOUBLE_EQ(content->y(), kViewport.y) << "the vertical axis is off";
    EXPECT_DOUBLE_EQ(scroller->scrollY(), 0);
}

// Past an end the content moves half as far as the pointer, so 100 px beyond the origin gives -50.
// The halving applies to the position and does not pile up: in into_overscroll_and_back the
// pointer goes out to 100 and back to 10, and 20 - 10 = 10 is left as if it had never gone out.
INSTANTIATE_TEST_SUITE_P(
    Moves, ScrollerDrag,
    ::testing::Values(DragCase{"leftwards", 0, {{-30, 0}, {-150, 5}}, 150},
                      DragCase{"rightwards_from_middle", 300, {{40, 0}, {120, -20}}, 180},
                      DragCase{"back_and_forth", 300, {{-200, 0}, {-50, 0}}, 350},
                      DragCase{"past_origin_resists", 0, {{40, 0}, {100, 0}}, -50},
                      DragCase{"past_right_end_resists", kMaxScroll, {{-40, 0}, {-100, 0}}, kMaxScroll + 50},
                      DragCase{"into_overscroll_and_back", 20, {{100, 0}, {10, 0}}, 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollerTest, ReleasedWithSpeedCoastsThenStops) {
    attach();
    // Twelve frames of 10 px each, so the release comes at a scroll of 120, far enough from the
    // right end for friction alone to stop the motion.
    fling(onButton(5), -0.6, 200);
    double released = scroller->scrollX();
    EXPECT_TRUE(scroller->moving());
    tick(10);
    double coasting = scroller->scrollX();
    EXPECT_GT(coasting, released + 20);
    ASSERT_TRUE(settle());
    double stopped = scroller->scrollX();
    EXPECT_GT(stopped, coasting);
    EXPECT_LT(stopped, kMaxScroll);
    // Rest must last: nothing may creep on once moving() has turned false.
    tick(30);
    EXPECT_DOUBLE_EQ(scroller->scrollX(), stopped);
    EXPECT_DOUBLE_EQ(content->x(), kViewport.x - stopped);
}

TEST_F(ScrollerTest, ReleasedAfterHoldingStillDoesNotCoast) {
    attach();
    Point press = onButton(5);
    down(press);
    // Two moves of 60 px in successive frames would give plenty of speed; only the pause that
    // follows takes it away.
    move({press.x - 60, press.y});
    move({press.x - 120, press.y});
    tick(12);  // 200 ms without moving
    up({press.x - 120, press.y});
    EXPECT_FALSE(scroller->moving());
    tick(30);
    EXPECT_DOUBLE_EQ(scroller->scrollX(), 120);
}

// The press covers 309 px in 15 frames, about 1.2 px/ms on average, which would carry the content
// hundreds of pixels further. The last nine frames run at only 0.06 px/ms, and the short coast
// shows that those set the speed.
TEST_F(ScrollerTest, ReleaseSpeedComesFromTheLastMovesOnly) {
    attach();
    Point p = onButton(8);
    down(p);
    // The assignment inside the call keeps `p` at the pointer's latest place, so the next step and
    // the release start from there.
    for (int i = 0; i < 6; ++i) move(p = {p.x - 50, p.y});  // fast
    for (int i = 0; i < 9; ++i) move(p = {p.x - 1, p.y});   // then nearly still
    up(p);
    double released = scroller->scrollX();
    ASSERT_TRUE(settle());
    EXPECT_LT(scroller->scrollX() - released, 40);
}

// Pulled 160 px past the origin, held, then moved back 150 px in six frames. At the release the
// pointer is still 10 px on the wrong side, so the scroll is -5, but the speed is inward and must
// win over a spring that would end at 0.
TEST_F(ScrollerTest, ThrownBackFromPastAnEndItCoastsOnIntoTheContent) {
    attach();
    Point p = inHitArea(300);
    down(p);
    move(p = {p.x + 160, p.y});
    // Holding still here keeps the outward pull from counting towards the release speed.
    tick(12);
    for (int i = 0; i < 5; ++i) move(p = {p.x - 25, p.y});
    post(InputEvent::Kind::PointerMove, p = {p.x - 25, p.y});
    post(InputEvent::Kind::PointerUp, p);
    tick();
    ASSERT_LT(scroller->scrollX(), 0) << "released still past the origin";
    ASSERT_TRUE(settle());
    EXPECT_GT(scroller->scrollX(), 50);
}

TEST_F(ScrollerTest, CoastDistanceDoesNotDependOnTheFrameRate) {
    std::vector<double> distances;
    for (double fps : {60.0, 24.0}) {
        // The first scroller has to be gone before the second takes the same content. Letting go
        // leaves the content where it coasted to, so its x is put back by hand to give both runs
        // the same start.
        scroller.reset();
        content->setX(kViewport.x);
        runtime->stage->setFrameRate(fps);
        attach();
        fling(onButton(5), -0.6, 200);
        double released = scroller->scrollX();
        ASSERT_TRUE(settle()) << fps << " fps";
        distances.push_back(scroller->scrollX() - released);
    }
    // Released at 0.6 px/ms: about 300 px of coasting either way.
    EXPECT_NEAR(distances[0], 295, 25);
    // Both runs are released at the same speed, so friction must be worked out from elapsed time;
    // a fixed loss per frame would carry the slower rate much further.
    EXPECT_NEAR(distances[0], distances[1], 5);
}

// --- ends ------------------------------------------------------------------------------------------------

struct EndCase {
    const char* name;
    // A fling starts near its end: 1.5 px/ms for 100 ms covers 150 px, so from 150 it is just at
    // the origin when released, and what follows is coasting.
    double startScroll;
    double pointerDelta;  // stage px, held still before release
    double flingSpeed;    // 0: a drag past the end instead of a fling
    double end;
};

// Names the case when a test of it fails.
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class ScrollerEnds : public ScrollerTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ScrollerEnds, ContentGoesPastAnEndThenSpringsBackExactlyToIt) {
    const EndCase& c = GetParam();
    attach();
    scroller->scrollTo(c.startScroll, 0);
    Point press = inHitArea(500);
    if (c.flingSpeed != 0) {
        fling(press, c.flingSpeed, 100);
    } else {
        down(press);
        move({press.x + c.pointerDelta / 2, press.y});
        move({press.x + c.pointerDelta, press.y});
        // Held until no speed is left, so the return is the work of the spring alone.
        tick(12);
        up({press.x + c.pointerDelta, press.y});
    }
    // Records the deepest overshoot, seen once per frame: below zero at the origin, above
    // kMaxScroll at the right. Without it a scroller that simply stopped dead at the end would
    // pass.
    double furthestPast = 0;
    for (int i = 0; i < 600 && scroller->moving(); ++i) {
        double s = scroller->scrollX();
        furthestPast = std::max(furthestPast, c.end == 0 ? -s : s - kMaxScroll);
        tick();
    }
    EXPECT_FALSE(scroller->moving());
    EXPECT_GT(furthestPast, 10) << "it never went past the end";
    // Compared as equal and not as near: the spring has to finish on the end itself, with no
    // fraction of a pixel left over.
    EXPECT_DOUBLE_EQ(scroller->scrollX(), c.end);
    tick(30);
    EXPECT_DOUBLE_EQ(scroller->scrollX(), c.end);
}

INSTANTIATE_TEST_SUITE_P(Ends, ScrollerEnds,
                         ::testing::Values(EndCase{"dragged_past_origin", 0, 160, 0, 0},
                                           EndCase{"dragged_past_right_end", kMaxScroll, -160, 0, kMaxScroll},
                                           EndCase{"flung_into_origin", 150, 0, 1.5, 0},
                                           EndCase{"flung_into_right_end", 700, 0, -1.5, kMaxScroll}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollerTest, SpringBackTakesTheSameTimeAtAnyFrameRate) {
    std::vector<double> settledMs;
    for (double fps : {60.0, 24.0}) {
        scroller.reset();
        content->setX(kViewport.x);
        runtime->stage->setFrameRate(fps);
        attach();
        Point press = inHitArea(500);
        down(press);
        move({press.x + 200, press.y});
        // A quarter of a second at either rate: 15 frames at 60 fps, 6 at 24.
        tick(static_cast<int>(fps / 4));
        up({press.x + 200, press.y});
        double start = runtime->now();
        ASSERT_TRUE(settle());
        settledMs.push_back(runtime->now() - start);
        EXPECT_DOUBLE_EQ(content->x(), kViewport.x);
    }
    // Rest can only be noticed at the end of a frame, so the two times may differ by up to one
    // frame at 24 fps, about 42 ms.
    EXPECT_NEAR(settledMs[0], settledMs[1], 1000.0 / 24 + 1);
}

TEST_F(ScrollerTest, ContentNarrowerThanTheViewportStaysAtTheOrigin) {
    content->removeChildren();
    buttons.clear();
    taps.clear();
    // Three buttons are 320 px wide in a viewport of 1000, so there is nowhere to scroll to.
    addButtons(3);
    attach();
    EXPECT_DOUBLE_EQ(scroller->maxScrollX(), 0);

    fling(onButton(1), -1.5, 150);
    // Checked straight after the fling and again a second later: with no range there is neither a
    // drag past the end nor a coast.
    EXPECT_DOUBLE_EQ(content->x(), kViewport.x);
    tick(60);
    EXPECT_DOUBLE_EQ(content->x(), kViewport.x);
    scroller->scrollToRight();
    EXPECT_DOUBLE_EQ(content->x(), kViewport.x);

    down(onButton(1));
    up(onButton(1));
    // Counts over the whole test: the fling also began on this button and must have given no tap.
    EXPECT_EQ(taps[1], 1);
}

TEST_F(ScrollerTest, ContentThatShrinksComesBackIntoRange) {
    attach();
    scroller->scrollToRight();
    for (int i = kButtons - 1; i >= 5; --i) content->removeChild(buttons[i]);  // 540 px wide now
    // settle() asks moving() before it ticks, so one frame runs first to let the scroller meet the
    // new width.
    tick();
    ASSERT_TRUE(settle());
    EXPECT_DOUBLE_EQ(content->x(), kViewport.x);
}

TEST_F(ScrollerTest, AttachMovesContentIntoRangeAndRejectsAStrangerContent) {
    // 300 px right of the resting place would be a scroll of -300. Attaching puts that right at
    // once, with no spring and no frame needed.
    content->setX(kViewport.x + 300);
    attach();
    EXPECT_DOUBLE_EQ(content->x(), kViewport.x);

    auto stranger = rt::Container::create();
    // The content has to be a child of the hit area; another container or null is refused with an
    // exception.
    EXPECT_THROW(Scroller::attach(*runtime, hit, stranger, kViewport, true, false), std::invalid_argument);
    EXPECT_THROW(Scroller::attach(*runtime, hit, nullptr, kViewport, true, false), std::invalid_argument);
}

// --- taps ------------------------------------------------------------------------------------------------

struct TapCase {
    const char* name;
    // Left empty, the pointer goes down and up on the same spot.
    std::vector<Point> moves;  // offsets from the press
    int taps;
};

// Names the case when a test of it fails.
void PrintTo(const TapCase& c, std::ostream* os) {
    *os << c.name;
}

class ScrollerTaps : public ScrollerTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(ScrollerTaps, OnlyAPressThatStayedPutTapsTheButton) {
    const TapCase& c = GetParam();
    attach();
    // Away from both ends, so a drag either way moves the content with no resistance.
    scroller->scrollTo(200, 0);
    Point press = onButton(6);
    down(press);
    Point last = press;
    for (Point d : c.moves) move(last = {press.x + d.x, press.y + d.y});
    up(last);
    tick(60);
    EXPECT_EQ(taps[6], c.taps);
    // The total as well as the one counter: a tap must not land on a neighbouring button either.
    EXPECT_EQ(totalTaps(), c.taps);
}

// The widest wobble, 8 px across, still counts as holding still, while 30 px is a drag.
// across_and_back ends exactly where it began, yet gives no tap: once a press has become a drag,
// coming back does not undo it.
INSTANTIATE_TEST_SUITE_P(
    Presses, ScrollerTaps,
    ::testing::Values(TapCase{"still", {}, 1}, TapCase{"wobble_within_slop", {{6, 3}, {-4, 0}, {8, -5}}, 1},
                      // Across a horizontal strip nothing scrolls, so the press is still a tap.
                      TapCase{"vertical_drift", {{2, 15}, {3, 30}}, 1},
                      // The button travels with the pointer, so it is still under it at the release.
                      TapCase{"short_drag", {{-30, 0}}, 0},
                      TapCase{"across_and_back", {{-80, 0}, {-160, 10}, {0, 0}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollerTest, PressOnContentClippedAwayTakesNoTap) {
    attach();
    // Button 9 spans hit-area x 1030..1130: partly inside the viewport, which ends at 1040.
    for (auto [x, expected] : {std::pair{1035.0, 1}, std::pair{1100.0, 0}}) {
        // Cleared for each press, so the second expects 0 on its own and not a leftover 1.
        std::fill(taps.begin(), taps.end(), 0);
        down(inHitArea(x));
        up(inHitArea(x));
        EXPECT_EQ(taps[9], expected) << "pressed at " << x;
    }
}

struct CatchCase {
    const char* name;
    // Brings the scroller into one kind of motion with the fixture's own helpers, and must return
    // while it is still moving.
    std::function<void(ScrollerTest&)> setMoving;
    // Whether the content is past the origin when caught, where it follows the pointer at half the
    // distance.
    bool overscrolled;
};

// Names the case when a test of it fails.
void PrintTo(const CatchCase& c, std::ostream* os) {
    *os << c.name;
}

class ScrollerCatch : public ScrollerTest, public ::testing::WithParamInterface<CatchCase> {};

TEST_P(ScrollerCatch, PressStopsTheMotionAndSwallowsTheTap) {
    const CatchCase& c = GetParam();
    attach();
    c.setMoving(*this);
    ASSERT_TRUE(scroller->moving());
    double caught = scroller->scrollX();
    EXPECT_EQ(caught < 0, c.overscrolled);

    // Chosen by where the buttons are now, since each motion leaves the content at a different
    // scroll.
    Point press = onButton(buttonNear(520));
    down(press);
    // A third of a second under the finger: coast, animation and spring all have to stay stopped
    // while the pointer is down, even past an end.
    tick(20);
    EXPECT_DOUBLE_EQ(scroller->scrollX(), caught) << "held content moved";
    // Caught content is under the finger: it follows even within the slop.
    double x = content->x();
    move({press.x + 4, press.y});
    EXPECT_DOUBLE_EQ(content->x(), x + (c.overscrolled ? 2 : 4));
    // Back on the press point and held there, so the release adds neither distance nor speed.
    // Content in range then rests where it was caught, and overscrolled content springs to 0.
    move(press);
    tick(20);
    up(press);
    ASSERT_TRUE(settle());
    EXPECT_EQ(totalTaps(), 0);
    EXPECT_DOUBLE_EQ(scroller->scrollX(), c.overscrolled ? 0 : caught);

    // At rest again, a press taps.
    press = onButton(buttonNear(520));
    down(press);
    up(press);
    EXPECT_EQ(totalTaps(), 1);
}

// The three motions that a press can interrupt, each stopped a few frames in. The last is pulled
// 200 px past the origin, a scroll of -100, held until it has no speed, and let go for three
// frames.
INSTANTIATE_TEST_SUITE_P(Motions, ScrollerCatch,
                         ::testing::Values(CatchCase{"coasting",
                                                     [](ScrollerTest& s) {
                                                         s.fling(s.onButton(5), -0.8, 200);
                                                         s.tick(5);
                                                     },
                                                     false},
                                           CatchCase{"animating",
                                                     [](ScrollerTest& s) {
                                                         s.scroller->scrollTo(500, 0, true);
                                                         s.tick(3);
                                                     },
                                                     false},
                                           CatchCase{"springing_back",
                                                     [](ScrollerTest& s) {
                                                         Point p = s.inHitArea(500);
                                                         s.down(p);
                                                         s.move({p.x + 200, p.y});
                                                         s.tick(12);
                                                         s.up({p.x + 200, p.y});
                                                         s.tick(3);
                                                     },
                                                     true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollerTest, SecondPointerNeitherTakesOverNorTapsWhileTheFirstDrags) {
    attach();
    Point press = inHitArea(500);
    down(press);
    move({press.x - 100, press.y});
    // Found after the first pointer's drag, so the second one really lands on button 2 at its
    // present place.
    Point other = onButton(2);
    down(other, 1);
    move({other.x - 300, other.y}, 1);
    up(other, 1);
    EXPECT_DOUBLE_EQ(scroller->scrollX(), 100);
    EXPECT_EQ(totalTaps(), 0);
    // The first pointer goes on from its own press: 150 px away means a scroll of 150, with
    // nothing added by the other's 300.
    move({press.x - 150, press.y});
    EXPECT_DOUBLE_EQ(scroller->scrollX(), 150);
}

// --- programmatic scrolling -----------------------------------------------------------------------------

struct ScrollToCase {
    double asked;
    double expected;
};

// Names the case when a test of it fails.
void PrintTo(const ScrollToCase& c, std::ostream* os) {
    *os << "asked " << c.asked << ", lands on " << c.expected;
}

// Pairs every target with both ways of getting there, a jump and an animation.
class ScrollerScrollTo : public ScrollerTest,
                         public ::testing::WithParamInterface<std::tuple<ScrollToCase, bool>> {};

TEST_P(ScrollerScrollTo, LandsOnTheClampedPoint) {
    auto [c, animated] = GetParam();
    attach();
    // Starting at 100 makes the target 100 a scroll to where the content already is.
    scroller->scrollTo(100, 0);
    // The vertical axis is off, so the 77 must have no effect; content y is checked for that
    // below.
    scroller->scrollTo(c.asked, 77, animated);
    // An animated scroll to the present position has no way to go and must be at rest at once, so
    // it skips the look at the middle of the motion.
    if (animated && c.expected != 100) {
        tick(2);
        double s = scroller->scrollX();
        EXPECT_TRUE(scroller->moving());
        // More than a pixel from both start and target after two frames: it neither jumped there
        // nor failed to set off.
        EXPECT_GT(std::abs(s - 100), 1);
        EXPECT_GT(std::abs(s - c.expected), 1);
        tick(28);  // past the animation's end
    }
    EXPECT_FALSE(scroller->moving());
    EXPECT_DOUBLE_EQ(scroller->scrollX(), c.expected);
    EXPECT_DOUBLE_EQ(content->x(), kViewport.x - c.expected);
    EXPECT_DOUBLE_EQ(content->y(), kViewport.y);
    tick(30);
    EXPECT_DOUBLE_EQ(scroller->scrollX(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Targets, ScrollerScrollTo,
                         ::testing::Combine(::testing::Values(ScrollToCase{-50, 0}, ScrollToCase{100, 100},
                                                              ScrollToCase{345.5, 345.5},
                                                              ScrollToCase{kMaxScroll, kMaxScroll},
                                                              ScrollToCase{5000, kMaxScroll}),
                                            ::testing::Bool()));

class ScrollerEndsByName : public ScrollerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ScrollerEndsByName, RightEndMeetsTheViewportsRightEdgeAndOriginItsLeft) {
    bool animated = GetParam();
    attach();
    scroller->scrollToRight(animated);
    tick(30);
    EXPECT_DOUBLE_EQ(scroller->scrollX(), kMaxScroll);
    // At the right end content x is 40 - 860 = -820, and its right edge is -820 + 1860 = 1040, the
    // viewport's own.
    EXPECT_DOUBLE_EQ(content->x() + kContentWidth, kViewport.right());
    scroller->scrollToOrigin(animated);
    tick(30);
    EXPECT_DOUBLE_EQ(content->x(), kViewport.x);
    EXPECT_FALSE(scroller->moving());
}

INSTANTIATE_TEST_SUITE_P(Both, ScrollerEndsByName, ::testing::Bool());

TEST_F(ScrollerTest, ScrollToDuringADragLetsThatPointerGo) {
    attach();
    Point press = inHitArea(500);
    down(press);
    move({press.x - 100, press.y});
    scroller->scrollTo(400, 0);
    // Still the same pointer, but no longer the scroller's: if it were followed, neither this move
    // nor the release would leave the scroll at 400.
    move({press.x - 200, press.y});
    up({press.x - 200, press.y});
    tick(30);
    EXPECT_DOUBLE_EQ(scroller->scrollX(), 400);
}

TEST_F(ScrollerTest, BothAxesScrollWhenEnabled) {
    auto area = rt::Container::create();
    auto sheet = rt::Container::create();
    auto face = rt::Shape::create();
    face->fillRect(0, 0, 2000, 1500, 0xffffff);
    sheet->addChild(face);
    area->addChild(sheet);
    runtime->stage->addChild(area);
    // The sheet exceeds the viewport by 1200 across and 900 down, which are the limits that the
    // scroll to 5000 is clamped to.
    auto both = Scroller::attach(*runtime, area, sheet, Rect{0, 0, 800, 600}, true, true);
    down({400, 300});
    move({350, 280});
    move({300, 240});
    EXPECT_DOUBLE_EQ(both->scrollX(), 100);
    EXPECT_DOUBLE_EQ(both->scrollY(), 60);
    both->scrollTo(5000, 5000);
    EXPECT_DOUBLE_EQ(sheet->x(), -1200);
    EXPECT_DOUBLE_EQ(sheet->y(), -900);
}

// --- pause ----------------------------------------------------------------------------------------------

TEST_F(ScrollerTest, PausedScrollerIgnoresTouchesUntilResumed) {
    attach();
    scroller->pause();
    Point press = onButton(3);
    // The release comes 150 px left of the press, off button 3, so the fling adds no tap to the
    // count below.
    fling(press, -1, 150);
    tick(30);
    EXPECT_DOUBLE_EQ(scroller->scrollX(), 0);
    down(press);
    // Far enough to be a drag if the scroller were running. Paused, the button stays put, and 30
    // px from its centre is still on it.
    move({press.x + 30, press.y});
    up({press.x + 30, press.y});
    EXPECT_EQ(taps[3], 1) << "nothing swallows taps while paused";

    scroller->resume();
    down(press);
    move({press.x - 100, press.y});
    EXPECT_DOUBLE_EQ(scroller->scrollX(), 100);
}

TEST_F(ScrollerTest, PauseMidDragLetsGoAndSettlesInsideTheRange) {
    attach();
    Point press = inHitArea(500);
    down(press);
    move({press.x + 120, press.y});
    ASSERT_LT(scroller->scrollX(), 0);
    scroller->pause();
    // The pointer is no longer followed, but the spring still runs: the content goes from -60 back
    // to 0 although the scroller is paused.
    move({press.x + 300, press.y});
    ASSERT_TRUE(settle());
    EXPECT_DOUBLE_EQ(scroller->scrollX(), 0);
    // The late release of a pointer already let go must not start anything.
    up({press.x + 300, press.y});
    EXPECT_DOUBLE_EQ(scroller->scrollX(), 0);
}

// --- bars -----------------------------------------------------------------------------------------------

TEST_F(ScrollerTest, BarFadesInWhileScrollingAndOutAfterwards) {
    attach();
    auto bar = scroller->horizontalBar();
    ASSERT_TRUE(bar);
    // One bar for each enabled axis, so none here for the vertical one.
    EXPECT_FALSE(scroller->verticalBar());
    // A child of the hit area and not of the content, or it would scroll away with the buttons.
    EXPECT_EQ(bar->parent(), hit.get());
    EXPECT_FALSE(bar->visible());

    Point press = inHitArea(500);
    down(press);
    move({press.x - 50, press.y});
    // A quarter of a second, enough for the fade-in to reach full alpha while the pointer is held.
    tick(15);
    EXPECT_TRUE(bar->visible());
    EXPECT_DOUBLE_EQ(bar->alpha(), 1);
    ASSERT_FALSE(bar->rects().empty());
    // The bar's rectangles are in hit-area coordinates, so they compare directly with the
    // viewport.
    Rect r = bar->rects().front().rect;
    EXPECT_GE(r.x, kViewport.x);
    EXPECT_LE(r.right(), kViewport.right());
    EXPECT_GE(r.y, kViewport.y);
    EXPECT_LE(r.bottom(), kViewport.bottom());
    EXPECT_LT(r.height, 10);

    up({press.x - 50, press.y});
    tick(60);
    EXPECT_DOUBLE_EQ(bar->alpha(), 0);
    EXPECT_FALSE(bar->visible());
}

TEST_F(ScrollerTest, BarTracksTheScrollPosition) {
    attach();
    auto bar = scroller->horizontalBar();
    // The rectangle is kept up to date even while the bar is invisible, so its place can be read
    // with no drag or tick.
    Rect atOrigin = bar->rects().front().rect;
    scroller->scrollToRight();
    Rect atRight = bar->rects().front().rect;
    EXPECT_NEAR(atOrigin.x, kViewport.x, 5);
    EXPECT_NEAR(atRight.right(), kViewport.right(), 5);
    // The bar's share of the viewport is the viewport's share of the content: 1000 * 1000 / 1860,
    // about 538 px. The length stays the same wherever the content is.
    EXPECT_NEAR(atOrigin.width, kViewport.width * kViewport.width / kContentWidth, 10);
    EXPECT_DOUBLE_EQ(atOrigin.width, atRight.width);
}

TEST_F(ScrollerTest, HiddenBarsStayHidden) {
    attach();
    scroller->setBarsHidden(true);
    auto bar = scroller->horizontalBar();
    Point press = inHitArea(500);
    down(press);
    for (int i = 1; i <= 10; ++i) move({press.x - 20 * i, press.y});
    EXPECT_FALSE(bar->visible());
    EXPECT_DOUBLE_EQ(bar->alpha(), 0);
    scroller->setBarsHidden(false);
    // Allowing the bars again during a drag is enough: further scrolling of the same press brings
    // the bar in.
    move({press.x - 300, press.y});
    tick(15);
    EXPECT_TRUE(bar->visible());
}

// --- clipping -------------------------------------------------------------------------------------------

TEST_F(ScrollerTest, ClipIsTheViewportOnStageFollowingTheHitArea) {
    // Halves the hit area, so that a clip which ignored its scale would come out twice as large.
    hit->setScale(0.5);
    attach();
    auto clip = Scroller::clipOf(*content);
    ASSERT_TRUE(clip);
    EXPECT_DOUBLE_EQ(clip->x, 20 + 40 * 0.5);
    EXPECT_DOUBLE_EQ(clip->y, 500 + 10 * 0.5);
    EXPECT_DOUBLE_EQ(clip->width, 500);
    EXPECT_DOUBLE_EQ(clip->height, 50);

    hit->setPosition(100, 300);
    // Asked again with no tick between: the clip is worked out from where the hit area is now, and
    // 40 and 10 at half scale give 100 + 20 and 300 + 5.
    clip = Scroller::clipOf(*content);
    ASSERT_TRUE(clip);
    EXPECT_DOUBLE_EQ(clip->x, 120);
    EXPECT_DOUBLE_EQ(clip->y, 305);

    // clipOf answers only for a scroller's own content. A button has no clip of its own, but
    // inheritedClipOf finds the one from its ancestor.
    EXPECT_FALSE(Scroller::clipOf(*buttons[0]));
    EXPECT_FALSE(Scroller::clipOf(*hit));
    auto inherited = Scroller::inheritedClipOf(*buttons[0]);
    ASSERT_TRUE(inherited);
    EXPECT_DOUBLE_EQ(inherited->x, 120);

    hit->removeChild(content);
    EXPECT_FALSE(Scroller::clipOf(*content)) << "content taken out of its hit area is no longer clipped";
}

TEST_F(ScrollerTest, NestedClipsIntersect) {
    // An outer vertical scroller whose content holds the whole strip.
    auto outerArea = rt::Container::create();
    auto outerContent = rt::Container::create();
    outerArea->addChild(outerContent);
    runtime->stage->addChild(outerArea);
    // Moves the strip from the stage into the outer content. That sits at the stage's origin, so
    // the strip's stage position does not change.
    outerContent->addChild(hit);
    auto outer = Scroller::attach(*runtime, outerArea, outerContent, Rect{0, 0, 600, 540}, false, true);
    attach();

    auto clip = Scroller::inheritedClipOf(*buttons[0]);
    ASSERT_TRUE(clip);
    // The strip's viewport covers 60 to 1060 across and 510 to 610 down on stage, the outer one 0
    // to 600 and 0 to 540. What they share is 60 to 600 by 510 to 540.
    EXPECT_DOUBLE_EQ(clip->x, 60);
    EXPECT_DOUBLE_EQ(clip->y, 510);
    EXPECT_DOUBLE_EQ(clip->right(), 600);
    EXPECT_DOUBLE_EQ(clip->bottom(), 540);
}

// --- detach ---------------------------------------------------------------------------------------------

struct DetachCase {
    const char* name;
    bool destroy;   // drop the last reference instead of calling detach()
    bool coasting;  // let go before detaching instead of holding the pointer
};

// Names the case when a test of it fails.
void PrintTo(const DetachCase& c, std::ostream* os) {
    *os << c.name;
}

class ScrollerDetach : public ScrollerTest, public ::testing::WithParamInterface<DetachCase> {};

TEST_P(ScrollerDetach, LeavesTheContentWhereItWasAndTouchesNothingAfterwards) {
    const DetachCase& c = GetParam();
    attach();
    Point press = inHitArea(500);
    if (c.coasting) {
        fling(press, 1.0, 100);  // into the origin: it will coast past it
        tick(3);
    } else {
        down(press);
        move({press.x + 120, press.y});  // held past the origin
    }
    ASSERT_TRUE(scroller->moving());
    // Held here, so the bar can still be asked about its parent after the scroller has gone.
    auto bar = scroller->horizontalBar();
    int children = hit->numChildren();

    double x = content->x();
    // Tells whether the scroller really died: when the test drops its reference, nothing else, the
    // runtime included, may keep it alive.
    std::weak_ptr<Scroller> watch = scroller;
    if (c.destroy)
        scroller.reset();
    else
        scroller->detach();
    EXPECT_EQ(watch.expired(), c.destroy);

    EXPECT_FALSE(Scroller::clipOf(*content));
    EXPECT_EQ(bar->parent(), nullptr);
    // The bar was the one child the scroller had added, and it is the only one to go.
    EXPECT_EQ(hit->numChildren(), children - 1);
    // In the drag cases this pointer is still down from before, so its remaining moves and release
    // must find nobody listening.
    move({press.x + 300, press.y});
    up({press.x + 300, press.y});
    tick(120);
    EXPECT_DOUBLE_EQ(content->x(), x);
    if (!c.destroy) {
        // A detached scroller can still be called, but both the animation and the jump must leave
        // the content alone.
        scroller->scrollTo(300, 0, true);
        scroller->scrollToRight();
        tick(30);
        EXPECT_DOUBLE_EQ(content->x(), x);
        EXPECT_FALSE(scroller->moving());
    }

    // Nothing swallows taps any more.
    down(onButton(1));
    up(onButton(1));
    EXPECT_EQ(taps[1], 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, ScrollerDetach,
                         ::testing::Values(DetachCase{"detach_mid_drag", false, false},
                                           DetachCase{"detach_while_coasting", false, true},
                                           DetachCase{"destroy_mid_drag", true, false},
                                           DetachCase{"destroy_while_coasting", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollerTest, ScrollerOutlivingTheRuntimeOnlyDetaches) {
    attach();
    fling(inHitArea(500), -1.0, 100);
    // The runtime goes while the content is still coasting. The fixture keeps the scroller and the
    // containers, so the calls below run with no runtime behind them and must do no harm.
    runtime.reset();
    scroller->scrollTo(100, 0, true);
    scroller->setBarsHidden(true);
    scroller->detach();
    EXPECT_FALSE(Scroller::clipOf(*content));
}

}  // namespace

namespace {

// A button that keeps its release to itself must not leave the scroller holding a pointer that is gone.
TEST_F(ScrollerTest, AReleaseStoppedOnTheWayStillLetsTheNextPressDrag) {
    attach();
    rt::Owner greedy;
    // Stopped at the button, the release never bubbles up to the hit area, so the scroller cannot
    // rely on hearing of it there.
    buttons[2]->on(rt::PointerType::Up, greedy, [](rt::PointerEvent& e) { e.stopPropagation(); });
    Point press = onButton(2);
    down(press);
    move({press.x - 60, press.y});
    up({press.x - 60, press.y});
    tick(30);
    Point again = inHitArea(700);
    down(again);
    // Read after the press, which stops any coasting left from the first drag, so the 100 px below
    // are measured from content at rest.
    double rested = scroller->scrollX();
    move({again.x - 40, again.y});
    move({again.x - 100, again.y});
    EXPECT_TRUE(scroller->dragging());
    EXPECT_DOUBLE_EQ(scroller->scrollX(), rested + 100);
}

}  // namespace
