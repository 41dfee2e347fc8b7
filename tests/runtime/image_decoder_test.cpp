// Whole decoding and shrinking of PNG and JPEG art, against files written here with libpng and libjpeg:
// every layout a PNG may have, the premultiplied average at a transparent edge, and broken streams.
#include "runtime/image/image_decoder.h"

#include <gtest/gtest.h>

#include <png.h>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
#include <cstdio>

#include <functional>

namespace rt {
namespace {

// 0xRRGGBBAA at (x, y).
using Pixel = std::function<std::uint32_t(int x, int y)>;

// libpng calls this for each piece of output it has ready. The pointer it hands back is the
// std::string that writePng gave to png_set_write_fn, so the pieces join up there in file order.
void appendPng(png_structp png, png_bytep data, png_size_t n) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), n);
}

// Encodes a w by h image in memory, 8 bits a channel with straight alpha, asking `pixel` once for
// each position.
std::string writePng(int w, int h, const Pixel& pixel, bool interlaced) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendPng, nullptr);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<std::uint8_t> pixels(std::size_t(w) * std::size_t(h) * 4);
    std::vector<png_bytep> rows(static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        // Each entry points into `pixels`, which therefore must neither be resized nor go away
        // before png_write_png has run.
        rows[std::size_t(y)] = &pixels[std::size_t(y) * std::size_t(w) * 4];
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = pixel(x, y);
            // PNG stores the channels as R, G, B, A bytes, so the packed value is taken from its
            // top byte down: 0xff000080 shifted by 24, 16, 8 and 0 gives ff, 00, 00, 80.
            for (int c = 0; c < 4; ++c) rows[std::size_t(y)][x * 4 + c] = std::uint8_t(p >> (24 - 8 * c));
        }
    }
    png_set_rows(png, info, rows.data());
    // Writes everything from the signature to the end chunk. For Adam7 libpng picks the pixels of
    // each pass out of the full rows itself, so the rows are laid out the same way either way.
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Encodes a w by h image of one colour; the top byte of `rgb` is ignored.
std::string writeJpeg(int w, int h, std::uint32_t rgb) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    // The error manager has to be in place before jpeg_create_compress, which may already report
    // through it.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    // A null buffer with size zero tells jpeg_mem_dest to allocate and grow the memory itself,
    // which leaves this function to free it.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(w);
    cinfo.image_height = JDIMENSION(h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so in_color_space is set before this call,
    // and the quality after it, or the defaults would replace it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(std::size_t(w) * 3);
    for (int x = 0; x < w; ++x) {
        row[std::size_t(x) * 3] = (rgb >> 16) & 0xff;
        row[std::size_t(x) * 3 + 1] = (rgb >> 8) & 0xff;
        row[std::size_t(x) * 3 + 2] = rgb & 0xff;
    }
    // libjpeg advances next_scanline as it takes rows; the same row is fed every time because the
    // image is one flat colour.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW r[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, r, 1);
    }
    jpeg_finish_compress(&cinfo);
    // Buffer and size are final only after jpeg_finish_compress. The bytes are copied before the
    // free, since jpeg_destroy_compress does not release a memory destination's buffer.
    std::string out(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

// Packs a decoded pixel back into the 0xRRGGBBAA form that Pixel uses, so expected values read the
// same on both sides. x and y must lie inside the image.
std::uint32_t at(const DecodedImage& image, int x, int y) {
    const auto* p = &image.rgba[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4];
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// Left half red, right half blue, top half opaque, bottom half half-transparent.
std::uint32_t quarters(int x, int y, int w, int h) {
    return (x < w / 2 ? 0xff000000u : 0x0000ff00u) | (y < h / 2 ? 0xffu : 0x80u);
}

TEST(ImageDecoder, PngLayoutsDecodeToTheSamePixels) {
    struct Row {
        const char* what;
        int w, h;
        bool interlaced;
        DecodeFit fit;
        int tw, th;
    } rows[] = {
        {"whole size", 16, 8, false, {}, 16, 8},
        {"whole size, interlaced", 16, 8, true, {}, 16, 8},
        {"halved by height", 64, 32, false, {16, 0}, 32, 16},
        {"halved, interlaced", 64, 32, true, {16, 0}, 32, 16},
        {"odd sizes, interlaced", 37, 23, true, {10, 0}, 16, 10},
        {"pixel cap", 64, 64, false, {0, 256}, 16, 16},
        {"never enlarged", 8, 8, false, {100, 0}, 8, 8},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string bytes = writePng(
            row.w, row.h, [&](int x, int y) { return quarters(x, y, row.w, row.h); }, row.interlaced);
        std::string why;
        auto image = decodeImage(bytes, row.fit, why);
        ASSERT_TRUE(image) << why;
        EXPECT_EQ(image->width, row.tw);
        EXPECT_EQ(image->height, row.th);
        // Stops the test on a wrong size, because at() below indexes the buffer without checking.
        ASSERT_EQ(image->rgba.size(), std::size_t(row.tw) * std::size_t(row.th) * 4);
        // Corners, away from the edges where quarters meet.
        EXPECT_EQ(at(*image, 0, 0), 0xff0000ffu);
        EXPECT_EQ(at(*image, row.tw - 1, 0), 0x0000ffffu);
        EXPECT_EQ(at(*image, 0, row.th - 1), 0xff000080u);
        EXPECT_EQ(at(*image, row.tw - 1, row.th - 1), 0x0000ff80u);
    }
}

// A transparent pixel lends no colour: red beside transparent blue stays red, at half the cover.
TEST(ImageDecoder, AveragesArePremultiplied) {
    // Cover averages to (255 + 0) / 2, rounded to 0x80. Weighted by cover, only the red pixel
    // counts, so red stays 0xff; a plain average of the channels would mix in half the blue.
    const std::string bytes = writePng(
        2, 1, [](int x, int) { return x == 0 ? 0xff0000ffu : 0x0000ff00u; }, false);
    std::string why;
    auto image = decodeImage(bytes, {0, 1}, why);
    ASSERT_TRUE(image) << why;
    ASSERT_EQ(image->width, 1);
    EXPECT_EQ(at(*image, 0, 0), 0xff000080u);
}

TEST(ImageDecoder, JpegShrinksWhileDecoding) {
    const std::string bytes = writeJpeg(400, 200, 0x2a9d8f);
    std::string why;
    auto image = decodeImage(bytes, {50, 0}, why);
    ASSERT_TRUE(image) << why;
    EXPECT_EQ(image->width, 100);
    EXPECT_EQ(image->height, 50);
    const std::uint32_t p = at(*image, 50, 25);
    // JPEG is lossy, so a channel may be off by up to 4. The larger value comes first in the
    // subtraction, as an unsigned difference would otherwise wrap.
    auto near = [](std::uint32_t a, std::uint32_t b) { return a > b ? a - b <= 4 : b - a <= 4; };
    EXPECT_TRUE(near(p >> 24, 0x2a) && near((p >> 16) & 0xff, 0x9d) && near((p >> 8) & 0xff, 0x8f))
        << std::hex << p;
    EXPECT_EQ(p & 0xff, 0xffu);
}

// Whatever is wrong after a good header, nothing is returned, and why is said.
TEST(ImageDecoder, BrokenStreamsAreRefused) {
    const std::string png = writePng(
        32, 32, [](int x, int y) { return quarters(x, y, 32, 32); }, false);
    const std::string jpeg = writeJpeg(64, 64, 0x336699);
    std::string flipped = png;
    flipped[png.size() / 2] = char(flipped[png.size() / 2] ^ 0x55);  // inside the image data: its CRC fails
    std::string jpegFlipped = jpeg;
    for (std::size_t i = jpeg.size() / 2; i < jpeg.size() / 2 + 40; ++i) jpegFlipped[i] = char(0xff);
    // The second PNG loses exactly its end chunk, which is 12 bytes: length, type and CRC of 4
    // each, with no data. All its pixels are still there, and it must be refused all the same.
    struct Row {
        const char* what;
        std::string bytes;
    } rows[] = {
        {"PNG cut in its data", png.substr(0, png.size() / 2)},
        {"PNG without its end", png.substr(0, png.size() - 12)},
        {"PNG with a damaged data chunk", flipped},
        {"PNG larger than allowed", writePng(
                                        40, 10, [](int, int) { return 0xffffffffu; }, false)},
        {"JPEG cut in its data", jpeg.substr(0, jpeg.size() / 2)},
        {"JPEG with damaged data", jpegFlipped},
        {"neither", "GIF89a"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        std::string why;
        DecodeFit fit;
        // The 32 by 32 PNGs do not exceed this side, so size is no reason to refuse them; the 40
        // by 10 one is intact and exceeds it by its width alone.
        fit.maxSourceSide = 32;
        EXPECT_FALSE(decodeImage(row.bytes, fit, why));
        EXPECT_FALSE(why.empty());
    }
}

}  // namespace
}  // namespace rt
