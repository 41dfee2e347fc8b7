/*
 * Parses a bundle from JSON text, puts its root on the stage and checks the rendered pixels. The
 * PNG is made in the test and embedded as base64, so parsing, image decoding, text and nested
 * transforms are exercised in one pass.
 */
#include "runtime/display/bundle.h"

#include "pixels.h"

namespace rt::test {
namespace {

// Packs three bytes into 24 bits and emits four 6-bit digits. A tail of one byte gives two digits
// and "==", a tail of two gives three digits and "=": the single byte 0xff becomes "/w==".
std::string base64(const std::string& bytes) {
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    // Written as i + 2 < size because size() - 2 would wrap for inputs shorter than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        // The casts to unsigned char keep bytes of 0x80 and above from being sign-extended into
        // the higher digits.
        unsigned v =
            (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8 | (unsigned char)bytes[i + 2];
        for (int s : {18, 12, 6, 0}) out += abc[(v >> s) & 63];
    }
    if (i < bytes.size()) {
        unsigned v = (unsigned char)bytes[i] << 16;
        if (i + 1 < bytes.size()) v |= (unsigned char)bytes[i + 1] << 8;
        out += abc[(v >> 18) & 63];
        out += abc[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? abc[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// A bundle as the art pipeline writes it: a backdrop shape, a text over it, and a bitmap of its own.
TEST_F(CanvasTest, DrawsAParsedBundle) {
    std::string png = encodePng(2, 2, {0xff00ff00, 0xff00ff00, 0xff00ff00, 0xff00ff00});
    ASSERT_FALSE(png.empty());
    std::string doc = R"({
      "format": "brimwick-bundle", "version": 1, "root": "Main",
      "images": { "leaf": ")" +
                      base64(png) + R"(" },
      "symbols": {
        "Main": { "type": "clip", "children": [
          { "name": "panel", "symbol": "Panel", "x": 10, "y": 10 },
          { "name": "title", "x": 10, "y": 10, "text": { "text": "Hi", "size": 20, "color": "#ffffff",
            "width": 80, "height": 30, "align": "center" } },
          { "name": "leaf", "x": 120, "y": 20, "scaleX": 2, "rotation": 90, "bitmap": { "image": "leaf" } },
          { "name": "hidden", "symbol": "Panel", "x": 120, "y": 100, "visible": false }
        ] },
        "Panel": { "type": "shape", "rects": [ { "x": 0, "y": 0, "w": 80, "h": 30, "color": "#0000ff" } ] }
      }
    })";
    auto parsed = parseBundle(doc);
    // The streamed std::get runs only when the assertion fails, when the variant holds the error
    // text.
    ASSERT_TRUE(std::holds_alternative<BundleDocument>(parsed)) << std::get<std::string>(parsed);
    Bundle bundle(std::get<BundleDocument>(std::move(parsed)));
    stage->addChild(bundle.root());
    render();

    // The panel covers x 10 to 90 and y 10 to 40; these points sit in opposite corners, clear of
    // the centred text.
    EXPECT_TRUE(near(at(12, 12), 0x0000ff));
    EXPECT_TRUE(near(at(88, 38), 0x0000ff));
    EXPECT_TRUE(near(at(91, 25), kBackground));
    // White text in the middle of the panel.
    int white = 0;
    for (int y = 10; y < 40; ++y)
        for (int x = 10; x < 90; ++x) white += near(at(x, y), 0xffffff, 40);
    // A loose count with a wide tolerance, so the test does not depend on exact glyph shapes or
    // smoothing.
    EXPECT_GT(white, 20);
    // 2x2 scaled to 4 across, 2 down, then turned: 2 across and 4 down, left of x 120.
    EXPECT_TRUE(near(at(119, 23), 0x00ff00));
    EXPECT_TRUE(near(at(117, 21), kBackground));
    EXPECT_TRUE(near(at(119, 25), kBackground));
    // The hidden panel would cover x 120 to 200 and y 100 to 130, so this point would be blue if
    // it were drawn.
    EXPECT_TRUE(near(at(130, 110), kBackground));
}

}  // namespace
}  // namespace rt::test
