/*
 * Checks a renderer that redraws just the damaged part of a frame by drawing one stage into two
 * canvases and comparing their pixels. The tracked canvas keeps its pixels between frames, while
 * renderBoth() invalidates the full one before each draw and so makes it the reference. The first
 * tests look at frame counters, damage sizes and rounding; the parameterised ones lay a
 * transparent cover over single objects, then make 400 steps of random edits. Both renderers read
 * clip rectangles from one map in the fixture.
 */
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "pixels.h"

namespace rt::test {
namespace {

constexpr int kW = 320, kH = 240;

// Scans row by row and stops at the first mismatch, so the reported point is the topmost one and
// the leftmost in its row. On a match firstX and firstY keep the caller's values.
bool sameSurface(const OffscreenCanvas& a, const OffscreenCanvas& b, int& firstX, int& firstY) {
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                firstX = x;
                firstY = y;
                return false;
            }
    return true;
}

// Two canvases on one stage: one draws only what changed, the other the whole frame every time.
class DamageRender : public ::testing::Test {
  protected:
    void SetUp() override {
        // Looks the object up at each call, so entries that a test adds or changes after SetUp()
        // still count.
        auto provider = [this](const DisplayObject& o) -> std::optional<Rect> {
            auto it = clips.find(&o);
            if (it == clips.end()) return std::nullopt;
            return it->second;
        };
        tracked.renderer().setClipProvider(provider);
        full.renderer().setClipProvider(provider);
    }

    static RendererOptions options(Log& log) {
        RendererOptions o;
        o.background = 0xf0e8d0;
        o.log = &log;
        return o;
    }

    // The pixels the damage-drawn canvas redrew.
    std::size_t renderBoth() {
        bool drew = tracked.render(*stage);
        // Without this the reference could skip an unchanged frame or draw a part of it, and would
        // then share the logic it is meant to check.
        full.renderer().invalidate();
        full.render(*stage);
        return drew ? tracked.renderer().damagedPixels() : 0;
    }

    std::shared_ptr<Shape> box(double w, double h, std::uint32_t colour, double alpha = 1) {
        auto s = Shape::create();
        s->fillRect(0, 0, w, h, colour, alpha);
        return s;
    }

    // Must stay declared before the stage and both canvases, which are built with it and destroyed
    // before it.
    Log log;
    StagePtr stage = Stage::create(kW, kH, log);
    OffscreenCanvas tracked{kW, kH, options(log)};
    OffscreenCanvas full{kW, kH, options(log)};
    // Keyed by address and owning nothing: an object has to outlive its entry, or a new object at
    // the same address would inherit the clip.
    std::map<const DisplayObject*, Rect> clips;
};

TEST_F(DamageRender, AFrameWithNoChangeDrawsNothing) {
    auto s = stage->addChild(box(30, 20, 0x2040a0));
    EXPECT_TRUE(tracked.render(*stage));
    std::uint64_t drawn = tracked.renderer().framesDrawn();
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(tracked.render(*stage));
    EXPECT_EQ(tracked.renderer().framesDrawn(), drawn);
    EXPECT_EQ(tracked.renderer().framesSkipped(), 5u);
    // Setting a value to what it already is changes nothing either.
    s->setX(s->x());
    EXPECT_FALSE(tracked.render(*stage));
    auto t = TextField::create();
    t->setText("sun");
    stage->addChild(t);
    EXPECT_TRUE(tracked.render(*stage));
    // Each setter gets the value the field already holds, so one that marked a change without
    // comparing would make the next render return true.
    t->setText("sun");
    t->setColor(t->color());
    t->setFontSize(t->fontSize());
    t->setBox(t->boxWidth(), t->boxHeight());
    EXPECT_FALSE(tracked.render(*stage));
    t->setColor(0x2080ff);
    EXPECT_TRUE(tracked.render(*stage));
    s->setX(5);
    EXPECT_TRUE(tracked.render(*stage));
}

TEST_F(DamageRender, ASmallChangeRedrawsOnlyAroundIt) {
    for (int i = 0; i < 40; ++i) {
        auto s = stage->addChild(box(12, 12, 0x103050 + static_cast<std::uint32_t>(i) * 4099));
        // Eight columns 40 pixels apart and five rows 45 apart: the last box stands at (280, 180),
        // inside the frame, and no two boxes touch. Child 9 is the one at (40, 45).
        s->setPosition((i % 8) * 40, (i / 8) * 45);
    }
    auto moving = stage->getChildAt(9);
    tracked.render(*stage);
    ASSERT_EQ(tracked.renderer().damagedPixels(), static_cast<std::size_t>(kW) * kH);
    // Before padding, the old and new places of the box span 15 by 12, or 180 pixels. The limit
    // below is 76800 / 50 = 1536, which leaves room for padding but not for a strip across the
    // frame, 320 * 12 = 3840.
    moving->setX(moving->x() + 3);
    ASSERT_TRUE(tracked.render(*stage));
    // Old and new bounds, padded: well under a tenth of the frame.
    EXPECT_LT(tracked.renderer().damagedPixels(), static_cast<std::size_t>(kW) * kH / 50);
}

// A bobbing shape crosses a pixel only now and then: the frames between draw the same pixels.
TEST_F(DamageRender, ADriftWithinAPixelIsNoDamage) {
    auto s = stage->addChild(box(30, 20, 0x2040a0));
    // Positions round to whole pixels: 40.1 and 40.3 both give 40, 30.2 and 30.4 both give 30, so
    // the second frame has no damage. At 40.7 the box lands on 41 and has to be drawn anew.
    s->setPosition(40.1, 30.2);
    renderBoth();
    s->setPosition(40.3, 30.4);
    EXPECT_EQ(renderBoth(), 0u);
    s->setPosition(40.7, 30.4);
    EXPECT_GT(renderBoth(), 0u);
    int x = 0, y = 0;
    EXPECT_TRUE(sameSurface(tracked, full, x, y)) << "first difference at " << x << "," << y;
    // The box now starts in column 41, and column 40 must have been cleared of it. The mask drops
    // the top byte before the colours are compared.
    EXPECT_EQ(tracked.pixel(41, 30) & 0xffffff, 0x2040a0u);
    EXPECT_NE(tracked.pixel(40, 30) & 0xffffff, 0x2040a0u);
}

TEST_F(DamageRender, DroppingTheCanvasPixelsDrawsTheWholeFrame) {
    stage->addChild(box(30, 20, 0x2040a0));
    tracked.render(*stage);
    // The stage has not changed, so it is the dropped pixels that must make the next render draw,
    // and it has to cover all 76800.
    tracked.renderer().invalidate();
    EXPECT_TRUE(tracked.render(*stage));
    EXPECT_EQ(tracked.renderer().damagedPixels(), static_cast<std::size_t>(kW) * kH);
    tracked.renderer().setBackground(0x000000);
    EXPECT_TRUE(tracked.render(*stage));
    EXPECT_EQ(tracked.pixel(300, 200) & 0xffffff, 0u);
}

struct PartlyDamaged {
    const char* name;
    std::function<DisplayObjectPtr()> make;
};

// Names the case when a test of it fails.
void PrintTo(const PartlyDamaged& c, std::ostream* os) {
    *os << c.name;
}

class PartialDamage : public DamageRender, public ::testing::WithParamInterface<PartlyDamaged> {};

// Whatever a change next to it cuts through is drawn as if drawn whole.
TEST_P(PartialDamage, DrawsWhatItCutsAsAWholeFrameWould) {
    stage->addChild(GetParam().make());
    renderBoth();
    // Four squares of 20 by 20 cut each object in different places. The middle of the line, for
    // example, crosses the first square from its top edge near x = 46 to its right edge near y =
    // 38.
    for (Point at : {Point{40, 30}, Point{60, 40}, Point{35, 35}, Point{45, 25}}) {
        // Filled at alpha 0, so showing or hiding it must leave the picture alone. A difference
        // then comes from redrawing a piece of the object under it.
        auto cover = stage->addChild(box(20, 20, 0x00ff00, 0.0));
        cover->setPosition(at.x, at.y);
        renderBoth();
        cover->setVisible(false);
        renderBoth();
        int x = 0, y = 0;
        EXPECT_TRUE(sameSurface(tracked, full, x, y)) << "differs at " << x << "," << y;
    }
}

// The fractional position keeps the text off the pixel grid, so a piece rounded differently from
// the whole text would show up.
std::shared_ptr<TextField> frog() {
    auto t = TextField::create();
    t->setText("frog");
    t->setPosition(30.3, 30.6);
    return t;
}

// The last argument turns each case name into a test name suffix, so names must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Objects, PartialDamage,
                         ::testing::Values(PartlyDamaged{"Line",
                                                         [] {
                                                             auto s = Shape::create();
                                                             s->lineStyle(5, 0x802040);
                                                             s->moveTo(10, 10);
                                                             s->lineTo(100, 60);
                                                             return s;
                                                         }},
                                           PartlyDamaged{"TurnedBox",
                                                         [] {
                                                             auto s = Shape::create();
                                                             s->fillRect(0, 0, 50, 40, 0x802040);
                                                             s->setRotation(20);
                                                             s->setPosition(40, 20);
                                                             return s;
                                                         }},
                                           PartlyDamaged{"Text", [] { return frog(); }},
                                           PartlyDamaged{"ScaledText",
                                                         [] {
                                                             auto t = frog();
                                                             t->setScale(1.37);
                                                             return t;
                                                         }},
                                           PartlyDamaged{"TextTurnedAQuarter",
                                                         [] {
                                                             auto t = frog();
                                                             t->setRotation(90);
                                                             return t;
                                                         }},
                                           PartlyDamaged{"CentredText",
                                                         [] {
                                                             auto t = frog();
                                                             t->setAlign(TextAlign::Center);
                                                             t->setBox(77, 31);
                                                             return t;
                                                         }}),
                         [](const auto& info) { return std::string(info.param.name); });

class DamageWalk : public DamageRender, public ::testing::WithParamInterface<bool> {};

// A recorded walk of random changes: after every step the damage-drawn frame equals the whole one. Over a
// backdrop of opaque bands, what lies under them is left undrawn.
TEST_P(DamageWalk, EveryStepEqualsAWholeRedraw) {
    // The fixed seed lets the same build reach a failing step again. The standard fixes the
    // sequence of mt19937 but not the results of the distributions, so another standard library
    // may take another walk.
    std::mt19937 rng(20261226);
    if (GetParam()) {
        // A loud colour under the bands, hidden by the opaque ones and tinting the 0.7 ones. It is
        // an ordinary object, so the walk may later move, hide or reorder it.
        auto hidden = box(kW, kH, 0xff00ff);
        stage->addChild(hidden);
        auto bands = Shape::create();
        // The step of 37 is odd, so y alternates between even and odd: -10 gives alpha 0.7, 27
        // gives 1.0, 64 gives 0.7, and so on to 249. For y = -10 the unsigned arithmetic wraps and
        // takes 30 off the colour, giving 0x4080a2.
        for (int y = -10; y < kH + 10; y += 37)
            bands->fillRect(-10, y, kW + 20, 37, 0x4080c0 + static_cast<std::uint32_t>(y) * 3,
                            y % 2 ? 1.0 : 0.7);
        bands->fillRect(60, 50, 90, 80, 0x30a040);
        stage->addChild(bands);
    }
    auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    auto real = [&rng](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    // The empty string and the long line are the edge cases. pick(6) indexes this array, so that
    // number has to follow its length.
    const char* words[] = {"cat", "ship", "frog", "a longer line that wraps", "", "sun"};

    std::vector<ContainerPtr> groups;
    for (int g = 0; g < 3; ++g) {
        auto c = Container::create();
        c->setPosition(real(0, 200), real(0, 150));
        stage->addChild(c);
        groups.push_back(c);
    }
    // A scrolled list: its content moves under a fixed viewport.
    auto viewport = Container::create();
    viewport->setPosition(180, 40);
    stage->addChild(viewport);
    auto list = Container::create();
    viewport->addChild(list);
    // Counting the list as a group puts objects under the clip too, at the start and in later
    // "add" steps.
    groups.push_back(list);
    // The clip is a separate entry: moving the viewport object leaves it in place, and the "move
    // viewport" step replaces it.
    clips[viewport.get()] = Rect{180, 40, 110, 150};

    auto make = [&]() -> DisplayObjectPtr {
        switch (pick(3)) {
            case 0: {
                auto s = box(real(4, 70), real(4, 50), static_cast<std::uint32_t>(rng()) & 0xffffff,
                             pick(3) ? 1.0 : 0.5);
                s->setPosition(real(-20, 150), real(-20, 120));
                return s;
            }
            case 1: {
                auto s = Shape::create();
                s->lineStyle(real(1, 8), static_cast<std::uint32_t>(rng()) & 0xffffff);
                s->moveTo(real(0, 60), real(0, 60));
                s->lineTo(real(0, 60), real(0, 60));
                s->lineTo(real(0, 60), real(0, 60));
                s->setPosition(real(0, 150), real(0, 120));
                return s;
            }
            default: {
                auto t = TextField::create();
                t->setText(words[pick(6)]);
                t->setFontSize(real(10, 26));
                t->setColor(static_cast<std::uint32_t>(rng()) & 0xffffff);
                t->setBox(real(30, 120), real(16, 50));
                t->setAlign(static_cast<TextAlign>(pick(3)));
                t->setPosition(real(0, 150), real(0, 120));
                return t;
            }
        }
    };
    for (auto& g : groups)
        for (int i = 0; i < 6; ++i) g->addChild(make());

    auto anyObject = [&]() -> DisplayObjectPtr {
        // Collected anew for each pick, because earlier changes in the same step may have added or
        // removed objects.
        std::vector<DisplayObjectPtr> all;
        stage->visit([&](DisplayObject& o) {
            if (&o != stage.get()) all.push_back(o.self());
        });
        return all[static_cast<std::size_t>(pick(static_cast<int>(all.size())))];
    };

    // Turns for a stretch of frames, then rests: drawn as it stands, then from a texture, again and again.
    auto spinner = Shape::create();
    spinner->lineStyle(4, 0x905020);
    spinner->moveTo(-20, 0);
    spinner->lineTo(20, 0);
    spinner->lineTo(20, 15);
    spinner->setPosition(250, 60);
    stage->addChild(spinner);

    renderBoth();
    std::size_t redrawn = 0;
    // Names the last operation picked, which need not be the cause: a step makes one to three
    // changes, and some do nothing, such as "redraw shape" on a text field.
    const char* lastChange = "first frame";
    for (int step = 0; step < 400; ++step) {
        // Turns for 12 steps of 30, 84 degrees in all, then rests for 18, unless a random change
        // hits the spinner as well.
        if (step % 30 < 12) spinner->setRotation(spinner->rotation() + 7);
        int changes = 1 + pick(3);
        for (int c = 0; c < changes; ++c) {
            auto o = anyObject();
            int op = pick(12);
            switch (op) {
                case 0:
                    lastChange = "move";
                    o->setPosition(o->x() + real(-30, 30), o->y() + real(-30, 30));
                    break;
                case 1:
                    lastChange = "turn and scale";
                    o->setRotation(pick(2) ? real(-60, 60) : 90.0 * pick(4));
                    o->setScale(real(0.5, 1.6));
                    break;
                case 2:
                    lastChange = "redraw shape";
                    if (auto s = std::dynamic_pointer_cast<Shape>(o)) {
                        s->clear();
                        s->fillRect(0, 0, real(4, 60), real(4, 40),
                                    static_cast<std::uint32_t>(rng()) & 0xffffff);
                    }
                    break;
                case 3:
                    lastChange = "edit text";
                    if (auto t = std::dynamic_pointer_cast<TextField>(o)) {
                        t->setText(words[pick(6)]);
                        if (pick(2)) t->setColor(static_cast<std::uint32_t>(rng()) & 0xffffff);
                    }
                    break;
                case 4:
                    lastChange = "alpha";
                    // About one pick in four is exactly 0, which real(0, 1) would hardly ever
                    // give.
                    o->setAlpha(pick(4) ? real(0, 1) : 0.0);
                    break;
                case 5:
                    lastChange = "visibility";
                    o->setVisible(!o->visible());
                    break;
                case 6:
                    lastChange = "add";
                    groups[static_cast<std::size_t>(pick(static_cast<int>(groups.size())))]->addChild(make());
                    break;
                case 7:
                    lastChange = "remove";
                    // Keeps the stage's own children and the list in place, so groups never holds
                    // a detached container. The count check leaves each parent at least one child.
                    if (o != list && o != viewport && o->parent() && o->parent() != stage.get() &&
                        o->parent()->numChildren() > 1)
                        o->parent()->removeChild(o);
                    break;
                case 8: {
                    lastChange = "colour transform";
                    ColorTransform ct;
                    ct.redMultiplier = real(0, 1);
                    ct.blueOffset = real(-80, 80);
                    o->setColorTransform(ct);
                    break;
                }
                case 9:
                    lastChange = "scroll";
                    list->setY(list->y() + real(-25, 25));
                    break;
                case 10:
                    lastChange = "move viewport";
                    clips[viewport.get()] = Rect{real(100, 200), real(0, 80), real(40, 140), real(40, 160)};
                    break;
                default:
                    lastChange = "reorder";
                    if (auto* p = o->parent(); p && p->numChildren() > 1)
                        p->setChildIndex(o, pick(p->numChildren()));
                    break;
            }
        }
        redrawn += renderBoth();
        int x = 0, y = 0;
        // ASSERT ends the walk at the first difference, since the tracked canvas builds on its
        // earlier pixels and one error could show again in later steps.
        ASSERT_TRUE(sameSurface(tracked, full, x, y))
            << "step " << step << " (last change: " << lastChange << ") differs at " << x << "," << y << ": "
            << hex(tracked.pixel(x, y)) << " drawn, " << hex(full.pixel(x, y)) << " whole";
    }
    // Small changes were drawn small.
    EXPECT_LT(redrawn, 400u * kW * kH / 2);
}

INSTANTIATE_TEST_SUITE_P(Walks, DamageWalk, ::testing::Bool(), [](const auto& info) {
    return info.param ? "OverOpaqueBands" : "OverTheBackground";
});

}  // namespace
}  // namespace rt::test
