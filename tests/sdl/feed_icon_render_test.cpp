// The feed's icons as the window draws them: PNG and JPEG bytes, and pixels decoded already.
#include <fstream>
#include <sstream>

#include "pixels.h"
#include "runtime/display/shape.h"

namespace rt::test {
namespace {

// Reads the file as raw bytes; binary mode prevents line-end translation from damaging them. A
// file that cannot be opened leaves png empty, which the caller asserts against. The png field
// carries JPEG bytes as well.
std::shared_ptr<Image> iconFile(const char* name) {
    std::ifstream in(std::string(BRIMWICK_SOURCE_DIR) + "/demo/feed/icons/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    auto image = std::make_shared<Image>();
    image->png = bytes.str();
    // Set by hand rather than read from the file.
    image->width = image->height = 128;
    return image;
}

class FeedIconRender : public CanvasTest {};

TEST_F(FeedIconRender, PngAndJpegIconsDecode) {
    struct Row {
        const char* file;
        std::uint32_t colour;
        int tolerance;  // JPEG is lossy
    } rows[] = {
        {"letters.png", 0xe63946, 2},
        {"numbers.jpg", 0x2a9d8f, 6},
    };
    double x = 0;
    for (const auto& r : rows) {
        auto image = iconFile(r.file);
        ASSERT_FALSE(image->png.empty()) << r.file;
        // Drawn at half size, side by side.
        stage->addChild(Bitmap::create(image, 64, 64))->setPosition(x, 0);
        // 64 pixels of icon and a gap of 6, so x + 66 below falls between or after the icons.
        x += 70;
    }
    render();
    x = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.file);
        // One point at the centre and one near the lower left corner, so the whole icon must have
        // been decoded and not just its first rows.
        EXPECT_TRUE(near(at(int(x) + 32, 32), r.colour, r.tolerance));
        EXPECT_TRUE(near(at(int(x) + 4, 60), r.colour, r.tolerance));
        EXPECT_TRUE(near(at(int(x) + 66, 32), kBackground));
        x += 70;
    }
    EXPECT_FALSE(log.contains("Cannot decode image"));
}

// Icons arrive decoded already: their pixels are drawn as they are, straight alpha included.
TEST_F(FeedIconRender, DecodedPixelsDraw) {
    auto image = std::make_shared<Image>();
    image->width = 2;
    image->height = 1;
    image->rgba = {0xe6, 0x39, 0x46, 0xff, 0x2a, 0x9d, 0x8f, 0x00};  // opaque red, then fully transparent
    stage->addChild(Bitmap::create(image, 64, 32))->setPosition(0, 0);
    render();
    EXPECT_TRUE(near(at(8, 16), 0xe63946, 2));
    EXPECT_TRUE(near(at(56, 16), kBackground, 2));
    EXPECT_FALSE(log.contains("Cannot decode image"));
}

TEST_F(FeedIconRender, BytesThatAreNoImageDrawNothingAndAreLogged) {
    auto image = std::make_shared<Image>();
    // The explicit lengths matter: zero bytes would end an ordinary C string.
    image->png = std::string("\xFF\xD8\xFF\xE0", 4) + std::string(200, '\0');  // a JPEG start, then nothing
    image->width = image->height = 16;
    stage->addChild(Bitmap::create(image, 16, 16))->setPosition(10, 10);
    render();
    // The centre of the area from 10 to 26 that the bitmap would fill.
    EXPECT_TRUE(near(at(18, 18), kBackground));
    EXPECT_TRUE(log.contains("Cannot decode image"));
}

}  // namespace
}  // namespace rt::test
