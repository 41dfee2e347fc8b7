/*
 * Draws small display trees into an offscreen canvas and compares single pixels with expected
 * colours. In the table-driven part a case's builder fills the stage, the shared test body renders
 * it once, and the case's probes are then read back. The clipping, scroller and frame tests build
 * their trees by hand, since they need a clip provider, a second render or a second stage. Probes
 * mostly sit just inside and just outside an edge, so a shape that is shifted, swapped or cut
 * wrongly turns at least one of them.
 */
#include <functional>
#include <stdexcept>
#include <vector>

#include "pixels.h"

namespace rt::test {
namespace {

// Plain 0xRRGGBB values with no alpha byte, which is why raw canvas pixels are masked with
// 0xffffff before they are compared with these.
constexpr std::uint32_t kRed = 0xff0000, kGreen = 0x00ff00, kBlue = 0x0000ff, kBg = kBackground;

// The rectangle is in the shape's own coordinates and the shape is not on a stage yet; the caller
// adds it and then moves, scales or rotates it. `alpha` belongs to the fill and is separate from
// the object's setAlpha().
std::shared_ptr<Shape> rect(double x, double y, double w, double h, std::uint32_t colour, double alpha = 1) {
    auto s = Shape::create();
    s->fillRect(x, y, w, h, colour, alpha);
    return s;
}

struct Probe {
    // Canvas column and row, so a shape 40 wide placed at x 30 is probed at 69 for its last column
    // and at 70 for the first one past it.
    int x, y;
    std::uint32_t rgb;
};

struct Case {
    // Becomes part of the test's name, so it must be unique within its suite and hold letters,
    // digits or underscores.
    const char* name;
    std::function<void(Stage&)> build;
    std::vector<Probe> probes;
};

// Names the case when a test of it fails.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// One test body serves the Placement, Alpha, Colour and Visibility suites below; a new case needs
// a builder and probes, no new test.
class ShapeRender : public CanvasTest, public ::testing::WithParamInterface<Case> {};

TEST_P(ShapeRender, DrawsWhereTheTransformPutsIt) {
    GetParam().build(*stage);
    render();
    // EXPECT, not ASSERT: a wrong probe does not stop the others, and the set of failing points
    // shows which way the shape went wrong.
    for (const auto& p : GetParam().probes)
        EXPECT_TRUE(near(at(p.x, p.y), p.rgb)) << "at " << p.x << "," << p.y;
}

INSTANTIATE_TEST_SUITE_P(
    Placement, ShapeRender,
    ::testing::Values(
        Case{"Rect",
             [](Stage& s) { s.addChild(rect(0, 0, 40, 20, kRed))->setPosition(30, 40); },
             {{30, 40, kRed}, {69, 59, kRed}, {29, 40, kBg}, {70, 40, kBg}, {30, 39, kBg}, {30, 60, kBg}}},
        Case{"Scaled",
             [](Stage& s) {
                 // 10 x 3 by 10 x 2 from (20, 20) covers columns 20..49 and rows 20..39. The
                 // factors differ on purpose of the probes: with the axes swapped, (49, 39) would
                 // be background and (30, 40) red.
                 auto r = s.addChild(rect(0, 0, 10, 10, kRed));
                 r->setPosition(20, 20);
                 r->setScaleX(3);
                 r->setScaleY(2);
             },
             {{20, 20, kRed}, {49, 39, kRed}, {50, 30, kBg}, {30, 40, kBg}}},
        Case{"Rotated90",
             [](Stage& s) {
                 // A local point (x, y) lands at (100 - y, 50 + x), so the corner (40, 10) goes to
                 // (90, 90). The probe at (120, 55) lies where the rectangle would be without the
                 // rotation.
                 auto r = s.addChild(rect(0, 0, 40, 10, kRed));
                 r->setPosition(100, 50);
                 r->setRotation(90);
             },
             // x runs down and y runs left: the rect covers x 90..100, y 50..90.
             {{95, 85, kRed}, {90, 50, kRed}, {95, 49, kBg}, {100, 60, kBg}, {89, 60, kBg}, {120, 55, kBg}}},
        Case{"Rotated45",
             [](Stage& s) {
                 // Drawn around its own origin so that it turns about its centre. Half the
                 // diagonal is 10 x 1.414, about 14.1: (112, 75) is within that reach but outside
                 // the unrotated square, which ends at column 109, while (109, 84) is in the
                 // square and outside the diamond.
                 auto r = s.addChild(rect(-10, -10, 20, 20, kRed));
                 r->setPosition(100, 75);
                 r->setRotation(45);
             },
             // A diamond: its tips stick out past the square, its sides cut the square's corners.
             {{100, 75, kRed}, {100, 62, kRed}, {112, 75, kRed}, {109, 84, kBg}, {91, 66, kBg}}},
        Case{"NestedTransforms",
             [](Stage& s) {
                 // The parent's scale applies to the child's offset as well as its size: the left
                 // edge is 50 + 10 x 2 = 70 and the width 5 x 2 = 10, hence columns 70..79. With
                 // an unscaled offset the square would start at 60 and colour the probe at 69.
                 auto box = Container::create();
                 s.addChild(box)->setPosition(50, 50);
                 box->setScale(2);
                 box->addChild(rect(0, 0, 5, 5, kRed))->setX(10);
             },
             {{70, 50, kRed}, {79, 59, kRed}, {80, 55, kBg}, {69, 55, kBg}}},
        Case{"LaterChildOnTop",
             [](Stage& s) {
                 // The two overlap in 40..59 on both axes, so (50, 50) shows which was drawn last;
                 // the other two probes lie in one rectangle each.
                 s.addChild(rect(10, 10, 50, 50, kRed));
                 s.addChild(rect(40, 40, 50, 50, kBlue));
             },
             {{20, 20, kRed}, {50, 50, kBlue}, {80, 80, kBlue}}},
        Case{"ThickLine",
             [](Stage& s) {
                 // The thickness is centred on the path: 4 around y 50 gives rows 48..51. The
                 // probes past the ends, at 17 and 123, are also beyond anything a cap of half the
                 // thickness could add (18 to 122).
                 auto l = Shape::create();
                 l->lineStyle(4, kRed);
                 l->moveTo(20, 50);
                 l->lineTo(120, 50);
                 s.addChild(l);
             },
             {{70, 48, kRed}, {70, 51, kRed}, {70, 46, kBg}, {70, 53, kBg}, {17, 50, kBg}, {123, 50, kBg}}},
        Case{"DiagonalLine",
             [](Stage& s) {
                 // Thickness is measured across the line, so ink reaches 4 from the diagonal. (73,
                 // 70) is 3 / 1.414, about 2.1 away, and (78, 70) about 5.7.
                 auto l = Shape::create();
                 l->lineStyle(8, kRed);
                 l->moveTo(20, 20);
                 l->lineTo(120, 120);
                 s.addChild(l);
             },
             {{70, 70, kRed}, {73, 70, kRed}, {78, 70, kBg}, {70, 78, kBg}, {130, 130, kBg}}},
        Case{"LineThicknessScales",
             [](Stage& s) {
                 // The scale moves the line's centre too, from y 20 to 60. A line that kept its
                 // thickness of 2 would cover rows 59..60 and miss both red probes.
                 auto l = Shape::create();
                 l->lineStyle(2, kRed);
                 l->moveTo(20, 20);
                 l->lineTo(120, 20);
                 s.addChild(l)->setScaleY(3);
             },
             // Thickness 2 scaled by 3 in y: rows 57..63.
             {{70, 58, kRed}, {70, 62, kRed}, {70, 55, kBg}, {70, 65, kBg}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Red at half alpha keeps half of the green and blue below it: 255 x 0.5 rounds to 0x80, which
// gives 0xff8080 over a white background.
INSTANTIATE_TEST_SUITE_P(Alpha, ShapeRender,
                         ::testing::Values(Case{"RectAlphaBlends",
                                                [](Stage& s) { s.addChild(rect(10, 10, 40, 40, kRed, 0.5)); },
                                                {{30, 30, 0xff8080}}},
                                           Case{"ObjectAlphaBlends",
                                                [](Stage& s) {
                                                    s.addChild(rect(10, 10, 40, 40, kRed))->setAlpha(0.5);
                                                },
                                                {{30, 30, 0xff8080}}},
                                           Case{"AlphasMultiplyDownTheTree",
                                                [](Stage& s) {
                                                    // 0.5 x 0.5 leaves the rectangle a quarter opaque,
                                                    // so green and blue keep 255 x 0.75, about 0xbf. If
                                                    // one of the two alphas were dropped the result
                                                    // would be 0xff8080.
                                                    auto box = Container::create();
                                                    s.addChild(box)->setAlpha(0.5);
                                                    box->addChild(rect(10, 10, 40, 40, kRed))->setAlpha(0.5);
                                                },
                                                {{30, 30, 0xffbfbf}}},
                                           Case{"RectAlphaZeroDrawsNothing",
                                                [](Stage& s) {
                                                    // Green lies underneath so that drawing nothing can
                                                    // be told from painting the background colour over
                                                    // it.
                                                    s.addChild(rect(10, 10, 40, 40, kGreen));
                                                    s.addChild(rect(10, 10, 40, 40, kRed, 0));
                                                },
                                                {{30, 30, kGreen}}},
                                           Case{"ObjectAlphaZeroDrawsNothing",
                                                [](Stage& s) {
                                                    s.addChild(rect(10, 10, 40, 40, kGreen));
                                                    s.addChild(rect(10, 10, 40, 40, kRed))->setAlpha(0);
                                                },
                                                {{30, 30, kGreen}}},
                                           Case{"TranslucentLine",
                                                [](Stage& s) {
                                                    auto l = Shape::create();
                                                    l->lineStyle(6, kRed, 0.5);
                                                    l->moveTo(10, 30);
                                                    l->lineTo(90, 30);
                                                    s.addChild(l);
                                                },
                                                {{50, 30, 0xff8080}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Sets the multipliers and leaves the offsets at the struct's defaults.
ColorTransform multiply(double r, double g, double b, double a = 1) {
    ColorTransform c;
    c.redMultiplier = r;
    c.greenMultiplier = g;
    c.blueMultiplier = b;
    c.alphaMultiplier = a;
    return c;
}

INSTANTIATE_TEST_SUITE_P(
    Colour, ShapeRender,
    ::testing::Values(
        Case{"MultiplierHalvesAChannel",
             [](Stage& s) {
                 s.addChild(rect(10, 10, 40, 40, 0xffffff))->setColorTransform(multiply(0.5, 1, 1));
             },
             {{30, 30, 0x80ffff}}},
        Case{"MultipliersConcatenate",
             [](Stage& s) {
                 // Parent and child each halve green: 255 x 0.25 rounds to 0x40. Applying just one
                 // of them would give 0x80.
                 auto box = Container::create();
                 s.addChild(box)->setColorTransform(multiply(1, 0.5, 1));
                 box->addChild(rect(10, 10, 40, 40, 0xffffff))->setColorTransform(multiply(1, 0.5, 1));
             },
             {{30, 30, 0xff40ff}}},
        Case{"OffsetAdds",
             [](Stage& s) {
                 // On a black fill the multipliers have nothing to act on, so the green seen can
                 // come from the offset alone.
                 ColorTransform c;
                 c.greenOffset = 255;
                 s.addChild(rect(10, 10, 40, 40, 0x000000))->setColorTransform(c);
             },
             {{30, 30, kGreen}}},
        Case{"AlphaMultiplierOfAParent",
             [](Stage& s) {
                 // An alpha multiplier must blend just as setAlpha() does, so the expected pixel
                 // is the one from RectAlphaBlends.
                 auto box = Container::create();
                 s.addChild(box)->setColorTransform(multiply(1, 1, 1, 0.5));
                 box->addChild(rect(10, 10, 40, 40, kRed));
             },
             {{30, 30, 0xff8080}}},
        Case{"LinesTakeTheTransformToo",
             [](Stage& s) {
                 auto l = Shape::create();
                 l->lineStyle(6, 0xffffff);
                 l->moveTo(10, 30);
                 l->lineTo(90, 30);
                 // Added before the line although it is built after it: the order of addChild()
                 // decides what is on top. White times (0, 0.5, 1) gives 0x0080ff.
                 s.addChild(rect(0, 0, 100, 100, 0x000000));
                 s.addChild(l)->setColorTransform(multiply(0, 0.5, 1));
             },
             {{50, 30, 0x0080ff}}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Visibility, ShapeRender,
                         ::testing::Values(Case{"InvisibleDrawsNothing",
                                                [](Stage& s) {
                                                    s.addChild(rect(10, 10, 40, 40, kRed))->setVisible(false);
                                                },
                                                {{30, 30, kBg}}},
                                           Case{"InvisibleParentHidesItsChildren",
                                                [](Stage& s) {
                                                    auto box = Container::create();
                                                    s.addChild(box)->setVisible(false);
                                                    box->addChild(rect(10, 10, 40, 40, kRed));
                                                    // A sibling after the hidden subtree shows that
                                                    // skipping the subtree does not end the drawing of
                                                    // the stage.
                                                    s.addChild(rect(100, 10, 40, 40, kBlue));
                                                },
                                                {{30, 30, kBg}, {120, 30, kBlue}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- clipping through the provider

class ClipRender : public CanvasTest {
  protected:
    // A container over the whole stage filled with one colour, clipped (or not) by the provider.
    ContainerPtr filled(Container& parent, std::uint32_t colour, std::optional<Rect> viewport) {
        // The fill is as large as the stage, so background seen within it comes from a clip. The
        // container is returned so that a test can nest another one in it or transform it.
        auto box = Container::create();
        box->addChild(rect(0, 0, kWidth, kHeight, colour));
        parent.addChild(box);
        // Keyed by address, so the entry is valid while the object lives; the parent it was just
        // added to keeps it alive.
        if (viewport) clips[box.get()] = *viewport;
        return box;
    }

    void SetUp() override {
        // Looks the map up at render time, so viewports added after SetUp() still count. An object
        // without an entry gets nullopt: it adds no clip of its own but stays under those of its
        // ancestors.
        canvas.renderer().setClipProvider([this](const DisplayObject& o) -> std::optional<Rect> {
            auto it = clips.find(&o);
            if (it == clips.end()) return std::nullopt;
            return it->second;
        });
    }

    std::map<const DisplayObject*, Rect> clips;
};

TEST_F(ClipRender, ContentIsCutToTheViewportAndLaterSiblingsAreNot) {
    // Columns 50..109 and rows 40..69 stay visible. The blue sibling is wholly outside them and
    // shows that the clip is lifted once the subtree is done.
    filled(*stage, kRed, Rect{50, 40, 60, 30});
    stage->addChild(rect(150, 100, 20, 20, kBlue));
    render();
    EXPECT_TRUE(near(at(50, 40), kRed));
    EXPECT_TRUE(near(at(109, 69), kRed));
    EXPECT_TRUE(near(at(49, 50), kBg));
    EXPECT_TRUE(near(at(110, 50), kBg));
    EXPECT_TRUE(near(at(80, 39), kBg));
    EXPECT_TRUE(near(at(80, 70), kBg));
    EXPECT_TRUE(near(at(160, 110), kBlue));
}

TEST_F(ClipRender, NestedViewportsIntersect) {
    // The viewports share 80..119 on both axes. If the inner one replaced the outer instead of
    // being intersected with it, (125, 90) would be blue.
    auto outer = filled(*stage, kRed, Rect{20, 20, 100, 100});
    filled(*outer, kBlue, Rect{80, 80, 100, 100});
    render();
    EXPECT_TRUE(near(at(90, 90), kBlue));  // in both
    EXPECT_TRUE(near(at(70, 90), kRed));   // the outer only: its own content shows
    EXPECT_TRUE(near(at(125, 90), kBg));   // the inner only
    EXPECT_TRUE(near(at(10, 10), kBg));
}

TEST_F(ClipRender, DisjointViewportsShowNothingOfTheInner) {
    // The intersection is empty, which has to mean "draw nothing" and not "no clip"; otherwise the
    // inner fill would show at (125, 125).
    auto outer = filled(*stage, kRed, Rect{0, 0, 50, 50});
    filled(*outer, kBlue, Rect{100, 100, 50, 50});
    render();
    EXPECT_TRUE(near(at(25, 25), kRed));
    EXPECT_TRUE(near(at(125, 125), kBg));
}

TEST_F(ClipRender, ViewportOfARotatedSubtreeIsInStageSpace) {
    // The viewport must not turn or move with the box. The stage point (70, 70) is about (150, 40)
    // in the box's own coordinates, so a viewport taken in box space would leave it background.
    auto box = filled(*stage, kRed, Rect{60, 60, 20, 20});
    box->setRotation(30);
    box->setPosition(-40, -40);
    render();
    EXPECT_TRUE(near(at(70, 70), kRed));
    EXPECT_TRUE(near(at(85, 70), kBg));
}

TEST_F(ClipRender, AThrowingProviderIsLoggedAndClipsNothing) {
    // Takes the place of the provider from SetUp(). The exception must not leave render(): the
    // object is drawn as if it had no viewport, and the message goes to the log.
    canvas.renderer().setClipProvider(
        [](const DisplayObject&) -> std::optional<Rect> { throw std::runtime_error("no viewport"); });
    stage->addChild(rect(10, 10, 20, 20, kRed));
    render();
    EXPECT_TRUE(near(at(20, 20), kRed));
    EXPECT_TRUE(log.contains("no viewport"));
}

// The default provider is the scroller's.
// A shape with lines is drawn from a texture of its own; through SDL that texture is drawn on the
// target's renderer, where a clip away from the texture's origin must not cut what goes in it.
class TexturedShapeRender : public ::testing::TestWithParam<bool> {};

TEST_P(TexturedShapeRender, KeepsItsFillsUnderAClip) {
    // Declared first so that it is destroyed last: the stage and the canvas options both refer to
    // it.
    Log log;
    StagePtr stage = Stage::create(kWidth, kHeight, log);
    auto shape = rect(0, 0, 20, 20, kRed);
    // The line is what makes the shape take the texture path. It is centred on stage row 125,
    // below the fill's rows 100..119, so fill and line can be probed apart.
    shape->lineStyle(2, kBlue);
    shape->moveTo(0, 25);
    shape->lineTo(20, 25);
    shape->setPosition(150, 100);
    stage->addChild(shape);
    RendererOptions o;
    o.background = kBackground;
    o.log = &log;
    // A provider without a surface leaves the canvas to draw through SDL; with the parameter true
    // the option keeps its default.
    if (!GetParam()) o.pixels = []() -> SDL_Surface* { return nullptr; };
    // The viewport, 140..199 by 90..149, holds the whole shape, so nothing may be lost. Taken in
    // the small texture's own coordinates it would miss the texture entirely.
    o.clip = [](const DisplayObject& d) -> std::optional<Rect> {
        if (d.isContainer()) return std::nullopt;
        return Rect{140, 90, 60, 60};
    };
    OffscreenCanvas canvas(kWidth, kHeight, o);
    canvas.render(*stage);
    EXPECT_TRUE(near(canvas.pixel(160, 110) & 0xffffff, kRed));
    EXPECT_TRUE(near(canvas.pixel(160, 125) & 0xffffff, kBlue));
}

INSTANTIATE_TEST_SUITE_P(Targets, TexturedShapeRender, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "PixelsWritten" : "ThroughSdl");
});

TEST_F(CanvasTest, AScrollersContentIsCutToItsViewport) {
    Tweens tweens;
    auto hitArea = Container::create();
    stage->addChild(hitArea)->setPosition(20, 30);
    auto content = hitArea->addChild(rect(0, 0, 300, 100, kRed));
    // The viewport is relative to the hit area at (20, 30), so on the stage it covers columns
    // 30..129 and rows 40..89. The clock stands still at 0.
    auto scroller = Scroller::attach(
        *stage, tweens, [] { return 0.0; }, hitArea, content, Rect{10, 10, 100, 50});
    render();
    EXPECT_TRUE(near(at(35, 45), kRed));
    EXPECT_TRUE(near(at(125, 85), kRed));
    EXPECT_TRUE(near(at(25, 45), kBg));   // left of the viewport, on the content
    EXPECT_TRUE(near(at(135, 45), kBg));  // right of it
    EXPECT_TRUE(near(at(60, 95), kBg));   // below it
    // Detaching lifts the clip: column 135, background a moment ago, now shows the content.
    scroller->detach();
    render();
    EXPECT_TRUE(near(at(135, 45), kRed));
}

// --- frames

TEST_F(CanvasTest, EachFrameStartsFromTheBackground) {
    auto r = stage->addChild(rect(10, 10, 20, 20, kRed));
    render();
    // The rectangle starts at x 10 inside its shape, so it goes to columns 110..129. Without
    // clearing between frames the old one would remain at (20, 20).
    r->setX(100);
    render();
    EXPECT_TRUE(near(at(20, 20), kBg));
    EXPECT_TRUE(near(at(110, 20), kRed));
}

TEST_F(CanvasTest, DrawPlacesASubtreeAtItsStagePositionOverWhatIsThere) {
    auto other = Stage::create(kWidth, kHeight, log);
    other->addChild(rect(0, 0, kWidth, kHeight, kBlue));
    canvas.render(*other);
    auto box = Container::create();
    stage->addChild(box)->setPosition(50, 50);
    box->setAlpha(0.5);
    auto r = box->addChild(rect(0, 0, 10, 10, kRed));
    // Drawing the child directly still applies its parent's position and alpha: half red over blue
    // at (50, 50) gives 0x800080. The canvas is not cleared first, so the blue left by the other
    // stage remains around it.
    canvas.renderer().draw(*r);
    EXPECT_TRUE(near(at(55, 55), 0x800080));
    EXPECT_TRUE(near(at(45, 45), kBlue));
}

}  // namespace
}  // namespace rt::test
