/*
 * Turns PNG or JPEG bytes into a straight-alpha RGBA image no larger than the caller's limits.
 * decodeImage picks a decoder by signature; the decoder checks the source size, gets the target
 * size from fittedSize and feeds rows one at a time to a Shrinker, whose finish() yields the
 * averaged result. The state of one decode lives in a job struct that the library callbacks reach
 * through a user pointer. Library errors jump back to the setjmp at the top of runPng or runJpeg,
 * which then returns false, so decodePng and decodeJpeg free the library structs on success and
 * failure alike.
 */
#include "runtime/image/image_decoder.h"

#include <png.h>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
#include <cstdio>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <memory>

namespace rt {

namespace {

// Sums the source pixels that fall on each result pixel, premultiplied so that transparent pixels lend
// no colour to their neighbours. Every source pixel is added exactly once, in any order.
class Shrinker {
  public:
    // Needs 1 <= tw <= sw and 1 <= th <= sh. Then each result column and row receives at least one
    // source column or row, and finish() never divides by a zero count.
    Shrinker(int sw, int sh, int tw, int th)
        : sw_(sw),
          tw_(tw),
          th_(th),
          col_(std::size_t(sw)),
          row_(std::size_t(sh)),
          colCount_(std::size_t(tw)),
          rowCount_(std::size_t(th)),
          sums_(std::size_t(tw) * std::size_t(th) * 4, 0) {
        // Maps source columns to result columns in order and counts how many land on each. With sw
        // = 5 and tw = 2 the columns 0 to 4 go to 0, 0, 0, 1, 1, so the counts are 3 and 2. The
        // 64-bit product keeps x * tw from overflowing.
        for (int x = 0; x < sw; ++x) {
            col_[std::size_t(x)] = int(std::int64_t(x) * tw / sw);
            ++colCount_[std::size_t(col_[std::size_t(x)])];
        }
        for (int y = 0; y < sh; ++y) {
            row_[std::size_t(y)] = int(std::int64_t(y) * th / sh);
            ++rowCount_[std::size_t(row_[std::size_t(y)])];
        }
    }

    // `rgba` holds the source row; only the pixels x = first, first + step, ... are added.
    void addRow(int y, const std::uint8_t* rgba, int first = 0, int step = 1) {
        std::uint32_t* out = &sums_[std::size_t(row_[std::size_t(y)]) * std::size_t(tw_) * 4];
        for (int x = first; x < sw_; x += step) {
            const std::uint8_t* p = rgba + std::size_t(x) * 4;
            const std::uint32_t a = p[3];
            std::uint32_t* s = out + std::size_t(col_[std::size_t(x)]) * 4;
            // Colour is weighted by alpha and rounded: 200 at alpha 128 adds (25600 + 127) / 255 =
            // 100.
            s[0] += (p[0] * a + 127) / 255;
            s[1] += (p[1] * a + 127) / 255;
            s[2] += (p[2] * a + 127) / 255;
            s[3] += a;
        }
    }

    DecodedImage finish() {
        DecodedImage image;
        image.width = tw_;
        image.height = th_;
        image.rgba.resize(std::size_t(tw_) * std::size_t(th_) * 4);
        for (int ty = 0; ty < th_; ++ty)
            for (int tx = 0; tx < tw_; ++tx) {
                const std::size_t at = (std::size_t(ty) * std::size_t(tw_) + std::size_t(tx)) * 4;
                // The pixels behind one result pixel form a rectangle, so its column count times
                // its row count gives their number without a counter per pixel.
                const std::uint64_t n =
                    std::uint64_t(colCount_[std::size_t(tx)]) * rowCount_[std::size_t(ty)];
                const std::uint64_t a = sums_[at + 3];
                std::uint8_t* o = &image.rgba[at];
                o[3] = std::uint8_t((a + n / 2) / n);
                // Alpha is averaged over n, but colour is divided by the summed alpha, which
                // undoes the premultiplication. One opaque red and one transparent pixel give
                // alpha (255 + 1) / 2 = 128 and red (255 * 255 + 127) / 255 = 255: half
                // transparent, yet still full red. A fully transparent result gets colour 0, which
                // also avoids dividing by zero.
                for (int c = 0; c < 3; ++c)
                    o[c] = a == 0 ? 0
                                  : std::uint8_t(std::min<std::uint64_t>(
                                        255, (sums_[at + std::size_t(c)] * 255 + a / 2) / a));
            }
        return image;
    }

  private:
    int sw_, tw_, th_;
    std::vector<int> col_, row_;
    std::vector<std::uint32_t> colCount_, rowCount_;
    // Four sums per result pixel, each growing by at most 255 per source pixel. Even a 2048 x 2048
    // source shrunk to a single pixel reaches about 1.07 billion, which fits 32 bits; recheck this
    // before raising maxSourceSide beyond 4096.
    std::vector<std::uint32_t> sums_;
};

bool isPng(std::string_view b) {
    return b.size() >= 8 && std::memcmp(b.data(), "\x89PNG\r\n\x1a\n", 8) == 0;
}

bool isJpeg(std::string_view b) {
    return b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xFF &&
           static_cast<unsigned char>(b[1]) == 0xD8 && static_cast<unsigned char>(b[2]) == 0xFF;
}

// --- PNG

// Everything the decoding touches lives here, behind a pointer, so that nothing the error jump skips
// over is left half-changed in a register.
struct PngJob {
    // Borrowed, not copied: the caller's buffer has to outlive the decode. `at` is the read
    // position in it and never passes its size.
    std::string_view bytes;
    std::size_t at = 0;
    DecodeFit fit;
    std::string why;
    std::vector<std::uint8_t> row;
    std::optional<Shrinker> shrink;
    png_structp png = nullptr;
    png_infop info = nullptr;
};

// libpng requires that an error handler does not return. The message is stored in the job first,
// because the jump abandons the frames in between.
void pngError(png_structp png, png_const_charp message) {
    auto* job = static_cast<PngJob*>(png_get_error_ptr(png));
    job->why = message ? message : "PNG error";
    png_longjmp(png, 1);
}

// Warnings are dropped and do not fail a PNG, unlike JPEG warnings, which runJpeg counts.
void pngWarning(png_structp, png_const_charp) {}

void pngRead(png_structp png, png_bytep out, png_size_t n) {
    auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
    // Compares with what is left instead of adding n to the position, so a huge n cannot wrap
    // around. png_error does not return, so the copy below runs only when enough bytes remain.
    if (n > job->bytes.size() - job->at) png_error(png, "the data is cut short");
    std::memcpy(out, job->bytes.data() + job->at, n);
    job->at += n;
}

// No C++ object is made or destroyed between the setjmp and the end of this function.
bool runPng(PngJob* job) {
    if (setjmp(png_jmpbuf(job->png))) return false;
    png_set_read_fn(job->png, job, pngRead);
    // With these limits libpng raises an error from png_read_info when a side is too long, before
    // any row is allocated or read.
    png_set_user_limits(job->png, png_uint_32(job->fit.maxSourceSide), png_uint_32(job->fit.maxSourceSide));
    png_read_info(job->png, job->info);
    const int sw = int(png_get_image_width(job->png, job->info));
    const int sh = int(png_get_image_height(job->png, job->info));
    const int type = png_get_color_type(job->png, job->info);
    // The transforms from here on bring the PNG colour types to 8-bit RGBA: palettes, low bit
    // depths and tRNS transparency are expanded, 16-bit samples cut to 8, grey spread to three
    // channels. Opaque alpha is added only where neither an alpha channel nor a tRNS chunk
    // supplies one.
    png_set_expand(job->png);
    png_set_strip_16(job->png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(job->png);
    if (!(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(job->png, job->info, PNG_INFO_tRNS))
        png_set_add_alpha(job->png, 0xff, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(job->png);
    png_read_update_info(job->png, job->info);
    // addRow reads four bytes per pixel, so any other row size has to stop here or it would
    // misread the buffer. The row size reflects the transforms only after png_read_update_info.
    if (png_get_rowbytes(job->png, job->info) != std::size_t(sw) * 4)
        png_error(job->png, "unexpected pixel layout");
    const auto [tw, th] = fittedSize(sw, sh, job->fit);
    job->shrink.emplace(sw, sh, tw, th);
    job->row.assign(std::size_t(sw) * 4, 0);
    // The seven passes of an interlaced image each bring their own pixels of some rows.
    static constexpr int kX0[7] = {0, 4, 0, 2, 0, 1, 0}, kDx[7] = {8, 8, 4, 4, 2, 2, 1};
    // The tables give the first column and row of each pass and the steps between them. Pixel x =
    // 5, y = 2 belongs only to pass index 5, which starts at column 1, row 0 and steps by 2 both
    // ways.
    static constexpr int kY0[7] = {0, 0, 4, 0, 2, 0, 1}, kDy[7] = {8, 8, 8, 4, 4, 2, 2};
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < sh; ++y) {
            // libpng expects a call for each row in each pass, even where the pass brings no
            // pixels for that row. The buffer then still holds pixels of other rows, which is why
            // only the pass's own positions are added.
            png_read_row(job->png, job->row.data(), nullptr);
            if (passes == 1)
                job->shrink->addRow(y, job->row.data());
            else if (y >= kY0[pass] && (y - kY0[pass]) % kDy[pass] == 0)
                job->shrink->addRow(y, job->row.data(), kX0[pass], kDx[pass]);
        }
    // Reads on to the end of the file, so a stream that breaks off after its last row still fails.
    png_read_end(job->png, nullptr);
    return true;
}

std::optional<DecodedImage> decodePng(std::string_view bytes, const DecodeFit& fit, std::string& why) {
    PngJob job;
    job.bytes = bytes;
    job.fit = fit;
    job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, pngError, pngWarning);
    if (job.png) job.info = png_create_info_struct(job.png);
    if (!job.png || !job.info) {
        png_destroy_read_struct(&job.png, nullptr, nullptr);
        why = "cannot start the PNG decoder";
        return std::nullopt;
    }
    const bool ok = runPng(&job);
    png_destroy_read_struct(&job.png, &job.info, nullptr);
    if (!ok || !job.shrink) {
        why = "broken PNG data: " + job.why;
        return std::nullopt;
    }
    return job.shrink->finish();
}

// --- JPEG

struct JpegJob {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr err{};
    std::jmp_buf jump;
    std::string_view bytes;
    DecodeFit fit;
    std::string why;
    std::vector<std::uint8_t> row;
    std::optional<Shrinker> shrink;
};

void jpegError(j_common_ptr cinfo) {
    // client_data leads back to the job. The text is formatted before the jump, while the error
    // state is at hand.
    auto* job = static_cast<JpegJob*>(cinfo->client_data);
    char message[JMSG_LENGTH_MAX] = {};
    (*cinfo->err->format_message)(cinfo, message);
    job->why = message;
    std::longjmp(job->jump, 1);
}

// Warnings are counted (num_warnings): the decoder warns where it patched broken data.
void jpegMessage(j_common_ptr cinfo, int level) {
    if (level < 0) ++cinfo->err->num_warnings;
}

bool runJpeg(JpegJob* job) {
    if (setjmp(job->jump)) return false;
    // Comes after setjmp because creating the decompressor can already report an error through
    // jpegError.
    jpeg_create_decompress(&job->cinfo);
    // Progressive files keep every coefficient in memory; past this they are refused, not decoded.
    job->cinfo.mem->max_memory_to_use = 8L * 1024 * 1024;
    jpeg_mem_src(&job->cinfo, reinterpret_cast<const unsigned char*>(job->bytes.data()),
                 static_cast<unsigned long>(job->bytes.size()));
    jpeg_read_header(&job->cinfo, TRUE);
    const int sw = int(job->cinfo.image_width), sh = int(job->cinfo.image_height);
    if (sw <= 0 || sh <= 0 || sw > job->fit.maxSourceSide || sh > job->fit.maxSourceSide) {
        job->why = "the image is larger than " + std::to_string(job->fit.maxSourceSide) + " pixels a side";
        return false;
    }
    // Refused before decoding starts, since the RGBA output requested below is not available from
    // these colour spaces.
    if (job->cinfo.jpeg_color_space == JCS_CMYK || job->cinfo.jpeg_color_space == JCS_YCCK) {
        job->why = "CMYK images are not shown";
        return false;
    }
    const auto [tw, th] = fittedSize(sw, sh, job->fit);
    // The decoder shrinks by up to 8 itself while it decodes, which costs nothing.
    unsigned denom = 1;
    while (denom < 8 && sw / int(denom * 2) >= tw && sh / int(denom * 2) >= th) denom *= 2;
    // A 1600 x 1200 source fitted to 400 x 300 gets denom 4: 1600 / 4 and 1200 / 4 still reach the
    // target, while 1600 / 8 = 200 would fall below it. The Shrinker does whatever reduction
    // remains.
    job->cinfo.scale_num = 1;
    job->cinfo.scale_denom = denom;
    job->cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&job->cinfo);
    const int ow = int(job->cinfo.output_width), oh = int(job->cinfo.output_height);
    // The Shrinker works from the decoder's reduced size, not the file's. Taking the minimum keeps
    // the target within that size, as its constructor needs.
    job->shrink.emplace(ow, oh, std::min(tw, ow), std::min(th, oh));
    job->row.assign(std::size_t(ow) * 4, 0);
    while (job->cinfo.output_scanline < job->cinfo.output_height) {
        const int y = int(job->cinfo.output_scanline);
        JSAMPROW rows[1] = {job->row.data()};
        if (jpeg_read_scanlines(&job->cinfo, rows, 1) != 1) {
            job->why = "the data is cut short";
            return false;
        }
        job->shrink->addRow(y, job->row.data());
    }
    jpeg_finish_decompress(&job->cinfo);
    // Checked after jpeg_finish_decompress so that damage found at the very end counts too. The
    // memory source answers missing data with a warning and an artificial end marker, so a
    // cut-short file usually shows up here.
    if (job->err.num_warnings > 0) {
        job->why = "the data is damaged";
        return false;
    }
    return true;
}

std::optional<DecodedImage> decodeJpeg(std::string_view bytes, const DecodeFit& fit, std::string& why) {
    auto job = std::make_unique<JpegJob>();
    job->bytes = bytes;
    job->fit = fit;
    job->cinfo.err = jpeg_std_error(&job->err);
    job->err.error_exit = jpegError;
    job->err.emit_message = jpegMessage;
    // Set before runJpeg because jpegError needs it from the first call; jpeg_create_decompress
    // clears the struct but preserves err and client_data.
    job->cinfo.client_data = job.get();
    const bool ok = runJpeg(job.get());
    jpeg_destroy_decompress(&job->cinfo);
    if (!ok || !job->shrink) {
        why = "broken JPEG data: " + job->why;
        return std::nullopt;
    }
    return job->shrink->finish();
}

}  // namespace

// The height limit is applied first, then the pixel cap on what results; a limit of 0 is skipped.
// For 1920 x 1080 with maxHeight 720 and maxPixels 500000, the first step gives 1280 x 720 =
// 921600 pixels, the second scales by about 0.7366, and rounding down gives 942 x 530 = 499260.
std::pair<int, int> fittedSize(int width, int height, const DecodeFit& fit) {
    double w = std::max(1, width), h = std::max(1, height);
    if (fit.maxHeight > 0 && h > fit.maxHeight) {
        w = w * fit.maxHeight / h;
        h = fit.maxHeight;
    }
    if (fit.maxPixels > 0 && w * h > double(fit.maxPixels)) {
        const double f = std::sqrt(double(fit.maxPixels) / (w * h));
        w *= f;
        h *= f;
    }
    // Rounded down, so that the pixel cap holds.
    const int tw = std::clamp(int(std::floor(w)), 1, std::max(1, width));
    const int th = std::clamp(int(std::floor(h)), 1, std::max(1, height));
    return {tw, th};
}

std::optional<DecodedImage> decodeImage(std::string_view bytes, const DecodeFit& fit, std::string& why) {
    if (isPng(bytes)) return decodePng(bytes, fit, why);
    if (isJpeg(bytes)) return decodeJpeg(bytes, fit, why);
    why = "neither a PNG nor a JPEG";
    return std::nullopt;
}

}  // namespace rt
