/*
 * Draws a small four-colour PNG through the canvas and checks single stage pixels against
 * hand-computed positions. The fixture builds a fresh image per test; a test places bitmaps on the
 * stage, sets their transforms, calls render and only then samples with at and near. The last two
 * tests look past the pixels, at the renderer's image cache and at the log.
 */
#include "pixels.h"

namespace rt::test {
namespace {

constexpr std::uint32_t kRed = 0xff0000, kGreen = 0x00ff00, kBlue = 0x0000ff;

// 4x4 pixels in quadrants of 2x2: red, green over blue and a see-through one.
std::shared_ptr<Image> quadrants() {
    std::vector<std::uint32_t> px(16);
    // The index y * 4 + x is row-major and the top byte is alpha, so 0x00000000 lets the stage
    // show through.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            px[y * 4 + x] = y < 2 ? (x < 2 ? 0xffff0000 : 0xff00ff00) : (x < 2 ? 0xff0000ff : 0x00000000);
    auto image = std::make_shared<Image>();
    image->png = encodePng(4, 4, px);
    image->width = image->height = 4;
    return image;
}

class BitmapRender : public CanvasTest {
  protected:
    std::shared_ptr<Image> image = quadrants();
};

TEST_F(BitmapRender, ScaledBitmapCoversTwiceItsSize) {
    ASSERT_FALSE(image->png.empty());
    // Scaled by 2, the bitmap covers 20 to 28 on both axes and a quadrant is 4 pixels wide, so red
    // is centred on 22 and green on 26. 19 and 29 lie just outside.
    stage->addChild(Bitmap::create(image, 4, 4))->setPosition(20, 20);
    stage->getChildAt(0)->setScale(2);
    render();
    // Quadrant centres, away from where filtering blends neighbours.
    EXPECT_TRUE(near(at(22, 22), kRed));
    EXPECT_TRUE(near(at(26, 22), kGreen));
    EXPECT_TRUE(near(at(22, 26), kBlue));
    EXPECT_TRUE(near(at(26, 26), kBackground));
    EXPECT_TRUE(near(at(19, 22), kBackground));
    EXPECT_TRUE(near(at(22, 29), kBackground));
    EXPECT_TRUE(near(at(29, 22), kBackground));
}

TEST_F(BitmapRender, BitmapSizeStretchesTheImage) {
    // The size, not the PNG's 4x4, sets the extent: x 10 to 50 and y 10 to 30, with quadrants of
    // 20x10.
    stage->addChild(Bitmap::create(image, 40, 20))->setPosition(10, 10);
    render();
    EXPECT_TRUE(near(at(15, 13), kRed));
    EXPECT_TRUE(near(at(45, 13), kGreen));
    EXPECT_TRUE(near(at(15, 27), kBlue));
    EXPECT_TRUE(near(at(51, 13), kBackground));
    EXPECT_TRUE(near(at(15, 31), kBackground));
}

TEST_F(BitmapRender, RotationTurnsTheQuadrants) {
    auto b = stage->addChild(Bitmap::create(image, 4, 4));
    b->setPosition(60, 20);
    b->setScale(2);
    // A quarter turn takes (x, y) to (-y, x) about the position. Green's centre, (6, 2) after
    // scaling, lands on (60 - 2, 20 + 6) = (58, 26).
    b->setRotation(90);
    render();
    // Local x runs down the stage and local y to the left.
    EXPECT_TRUE(near(at(58, 22), kRed));
    EXPECT_TRUE(near(at(58, 26), kGreen));
    EXPECT_TRUE(near(at(54, 22), kBlue));
    EXPECT_TRUE(near(at(62, 22), kBackground));
}

TEST_F(BitmapRender, AlphaAndColourApply) {
    auto faded = stage->addChild(Bitmap::create(image, 4, 4));
    faded->setPosition(20, 20);
    faded->setScale(2);
    faded->setAlpha(0.5);
    auto tinted = stage->addChild(Bitmap::create(image, 4, 4));
    tinted->setPosition(60, 20);
    tinted->setScale(2);
    ColorTransform ct;
    ct.redMultiplier = 0.5;
    tinted->setColorTransform(ct);
    render();
    // Red at half strength over white: green and blue get half of 0xff, about 0x80.
    EXPECT_TRUE(near(at(22, 22), 0xff8080));
    EXPECT_TRUE(near(at(62, 22), 0x800000, 3));
}

TEST_F(BitmapRender, DecodedOncePerImageAndDroppedWithIt) {
    stage->addChild(Bitmap::create(image, 4, 4));
    stage->addChild(Bitmap::create(image, 8, 8))->setX(50);
    render();
    // A second frame with two bitmaps of one image must not add a cache entry.
    render();
    EXPECT_EQ(canvas.renderer().cachedImages(), 1u);
    stage->removeChildren();
    // The fixture's own pointer has to go too, or the image would still be alive when the next
    // frame is drawn.
    image.reset();
    render();
    EXPECT_EQ(canvas.renderer().cachedImages(), 0u);
}

TEST_F(BitmapRender, AnImageThatIsNoPngIsLoggedOnceAndDrawsNothing) {
    auto bad = std::make_shared<Image>();
    bad->png = "not a png at all";
    bad->width = bad->height = 4;
    stage->addChild(Bitmap::create(bad, 40, 40));
    // Several frames, so that a message repeated per frame would show in the count.
    for (int i = 0; i < 3; ++i) render();
    EXPECT_TRUE(near(at(20, 20), kBackground));
    int lines = 0;
    for (const auto& l : log.lines()) lines += l.find("Cannot decode image") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace rt::test
