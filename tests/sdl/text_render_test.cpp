/*
 * Renders text fields and judges them by their ink, the pixels that differ from the background:
 * how many, how far they reach and how dark they get. Such loose measures with tolerances avoid
 * tying most tests to exact glyph shapes. A helper puts a field on the stage, the test changes it,
 * and measuring renders again before it scans the canvas. The later tests count the texts the
 * renderer holds as fields change, leave the stage or are destroyed.
 */
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "pixels.h"

namespace rt::test {
namespace {

// Both the field's box and the default bounds for measure(); a test that moves or resizes its
// field has to pass bounds of its own.
constexpr Rect kBox{40, 50, 120, 40};

// Where a text left its ink (anything not the background).
struct Ink {
    int count = 0;
    int outside = 0;  // outside the bounds given to measure()
    // Reversed limits, so the first ink pixel sets all four. With no ink they stay as they are and
    // width() and height() mean nothing, so check `count` first.
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    std::uint32_t darkest = 0xffffff;
    int width() const { return maxX - minX + 1; }
    int height() const { return maxY - minY + 1; }
};

class TextRender : public CanvasTest {
  protected:
    std::shared_ptr<TextField> field(const std::string& text, double size = 24) {
        auto t = TextField::create();
        t->setText(text);
        t->setFontSize(size);
        t->setBox(kBox.width, kBox.height);
        t->setPosition(kBox.x, kBox.y);
        stage->addChild(t);
        return t;
    }

    // Renders first, so the result reflects changes made since the last call. `box` affects
    // `outside` alone; the other values cover the whole canvas.
    Ink measure(Rect box = kBox) {
        render();
        Ink ink;
        int darkest = 3 * 255;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                std::uint32_t p = at(x, y);
                if (p == kBackground) continue;
                ++ink.count;
                // Tests the pixel's centre: column 159 counts as 159.5 and is inside a box ending
                // at 160, column 160 is not.
                if (!box.contains({x + 0.5, y + 0.5})) ++ink.outside;
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxY = std::max(ink.maxY, y);
                int sum = int((p >> 16) & 0xff) + int((p >> 8) & 0xff) + int(p & 0xff);
                // The lowest channel sum finds a fully covered pixel, whose colour is the text's
                // own; edge pixels are blended with the background and come out lighter.
                if (sum < darkest) {
                    darkest = sum;
                    ink.darkest = p;
                }
            }
        return ink;
    }
};

TEST_F(TextRender, InkStaysInsideTheBox) {
    field("Hello");
    Ink ink = measure();
    EXPECT_GT(ink.count, 100);
    EXPECT_EQ(ink.outside, 0);
    // Centred in the box's height.
    EXPECT_NEAR((ink.minY + ink.maxY) / 2.0, kBox.y + kBox.height / 2, 6);
}

TEST_F(TextRender, TextTooLongForItsBoxIsCutAtTheEdges) {
    auto t = field("a sentence far too long to fit, even wrapped, into this small box of text", 20);
    // Shrinks the box that field() set, so the same size must be passed to measure().
    t->setBox(60, 30);
    Ink ink = measure({kBox.x, kBox.y, 60, 30});
    EXPECT_GT(ink.count, 50);
    EXPECT_EQ(ink.outside, 0);
}

struct AlignCase {
    const char* name;
    TextAlign align;
};

// Names the case when a test of it fails.
void PrintTo(const AlignCase& c, std::ostream* os) {
    *os << c.name;
}

class TextAlignment : public TextRender, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignment, PutsTheLineWhereAsked) {
    field("Hi")->setAlign(GetParam().align);
    Ink ink = measure();
    // The extents below are meaningless without ink, so stop here.
    ASSERT_GT(ink.count, 0);
    switch (GetParam().align) {
        case TextAlign::Left:
            EXPECT_LT(ink.minX - kBox.x, 6);
            break;
        case TextAlign::Right:
            EXPECT_LT(kBox.right() - ink.maxX, 6);
            break;
        case TextAlign::Center:
            EXPECT_NEAR((ink.minX + ink.maxX) / 2.0, kBox.x + kBox.width / 2, 3);
            break;
    }
    EXPECT_LT(ink.width(), 50);  // a short word, not a full-width smear
}

INSTANTIATE_TEST_SUITE_P(Align, TextAlignment,
                         ::testing::Values(AlignCase{"Left", TextAlign::Left},
                                           AlignCase{"Center", TextAlign::Center},
                                           AlignCase{"Right", TextAlign::Right}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextRender, ColourAndItsTransformReachTheInkWithoutRasterisingAgain) {
    auto t = field("Hello");
    t->setColor(0xff0000);
    EXPECT_TRUE(near(measure().darkest, 0xff0000, 24));
    // Turns the red text blue: red x 0 and blue + 255.
    ColorTransform ct;
    ct.redMultiplier = 0;
    ct.blueOffset = 255;
    t->setColorTransform(ct);
    EXPECT_TRUE(near(measure().darkest, 0x0000ff, 24));
    // Reset before the new colour, or the blue offset would still be added and the green text
    // would come out as 0x00ffff.
    t->setColorTransform({});
    t->setColor(0x00ff00);
    EXPECT_TRUE(near(measure().darkest, 0x00ff00, 24));
    // One entry after three colours: colour and transform are applied when drawing and are not
    // part of what is cached.
    EXPECT_EQ(canvas.renderer().cachedTexts(), 1u);
}

TEST_F(TextRender, BoldHasMoreInk) {
    auto t = field("Hello");
    // Taken before setBold(), as measure() renders the field as it is now. Bold must add more than
    // a tenth.
    int regular = measure().count;
    t->setBold(true);
    EXPECT_GT(measure().count, regular * 11 / 10);
}

TEST_F(TextRender, ScaledTextGrowsWithItsObject) {
    auto t = field("Hi");
    t->setPosition(10, 10);
    Ink plain = measure({0, 0, kWidth, kHeight});
    t->setScale(2);
    Ink scaled = measure({0, 0, kWidth, kHeight});
    EXPECT_NEAR(double(scaled.width()) / plain.width(), 2.0, 0.25);
    EXPECT_NEAR(double(scaled.height()) / plain.height(), 2.0, 0.25);
}

TEST_F(TextRender, RotatedTextRunsDown) {
    auto t = field("Hello");
    t->setPosition(120, 10);
    // The text's length now runs along y, and its height extends left from x 120, so no ink may
    // lie right of that.
    t->setRotation(90);
    Ink ink = measure({0, 0, kWidth, kHeight});
    EXPECT_GT(ink.height(), 2 * ink.width());
    EXPECT_LE(ink.maxX, 120);
}

TEST_F(TextRender, InvisibleOrTransparentTextDrawsNothing) {
    auto t = field("Hello");
    t->setVisible(false);
    EXPECT_EQ(measure().count, 0);
    // Shown again first, so that the next check depends on the alpha alone.
    t->setVisible(true);
    t->setAlpha(0);
    EXPECT_EQ(measure().count, 0);
}

TEST_F(TextRender, CacheHoldsItsBoundAndKeepsDrawing) {
    Log ownLog;
    RendererOptions o = options(ownLog);
    // Ten different texts pass through three places; the second render of each repeats a text just
    // cached.
    o.textCacheEntries = 3;
    OffscreenCanvas small(kWidth, kHeight, o);
    auto t = field("");
    for (int i = 0; i < 10; ++i) {
        t->setText("word " + std::to_string(i));
        small.render(*stage);
        small.render(*stage);
    }
    EXPECT_EQ(small.renderer().cachedTexts(), 3u);
    t->setText("word 0");  // long evicted: rasterised again
    small.render(*stage);
    int ink = 0;
    // Counted by hand because measure() renders and reads the fixture's canvas, not this one.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) ink += (small.pixel(x, y) & 0xffffff) != kBackground;
    EXPECT_GT(ink, 50);
    EXPECT_TRUE(ownLog.lines().empty());
}

// The configured folder is searched before the system's: a regular face that is really the bold one
// draws exactly as bold text does.
TEST_F(TextRender, FontsFolderComesFirst) {
    auto t = field("Hello");
    t->setBold(true);
    render();
    std::string bold = canvas.png();

    // The process id keeps test processes running at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("sdl_fonts_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", dir / "DejaVuSans.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    RendererOptions o = options(log);
    o.fontsDir = dir;
    OffscreenCanvas other(kWidth, kHeight, o);
    // Asks for the regular face, which in this folder is the bold file; identical images show that
    // it was used.
    t->setBold(false);
    other.render(*stage);
    EXPECT_EQ(other.png(), bold);
    // With an error code a failed removal does not throw and so cannot fail the test.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// What a screen rasterised goes with it: the cache is back to its size before the screen came.
TEST_F(TextRender, CachedTextsGoWithTheirFields) {
    auto title = field("Title");
    canvas.render(*stage);
    const std::size_t before = canvas.renderer().cachedTexts();
    for (int round = 0; round < 3; ++round) {
        auto screen = Container::create();
        for (int i = 0; i < 6; ++i) {
            auto t = TextField::create();
            // The numbers differ between rounds (0..5, 10..15, 20..25), so no round can reuse a
            // text from an earlier one.
            t->setText("word " + std::to_string(round * 10 + i));
            t->setPosition(10, 30 + i * 18);
            screen->addChild(t);
        }
        stage->addChild(screen);
        canvas.render(*stage);
        EXPECT_EQ(canvas.renderer().cachedTexts(), before + 6);
        stage->removeChild(screen);
        // Drops the last reference. Leaving the stage is not enough to release the texts, as
        // `kept` shows below.
        screen.reset();
        canvas.render(*stage);
        EXPECT_EQ(canvas.renderer().cachedTexts(), before) << "round " << round;
    }
    // A field that lives on off the stage keeps its text; one sharing a text with a gone field keeps it.
    auto kept = TextField::create();
    kept->setText("Title");
    stage->addChild(kept);
    canvas.render(*stage);
    // "Title" now belongs to two fields but has one cache entry, which must outlive the first of
    // them.
    stage->removeChild(title);
    title.reset();
    canvas.render(*stage);
    EXPECT_EQ(canvas.renderer().cachedTexts(), before);
    stage->removeChild(kept);
    canvas.render(*stage);
    EXPECT_EQ(canvas.renderer().cachedTexts(), before);
}

}  // namespace
}  // namespace rt::test
