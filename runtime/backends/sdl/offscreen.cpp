/*
 * Draws stages into a surface in memory through SDL's software renderer, turns surfaces into PNG
 * and measures text. The canvas gives its Renderer a callback that returns the surface, so drawing
 * may write the pixels directly and single pixels are read from the same memory. PNG bytes are
 * collected by an SDL stream that writes into a growing string. Text is measured by laying it out
 * in a small text cache of its own, with no canvas or SDL renderer involved.
 */
#include "runtime/backends/sdl/offscreen.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <stdexcept>

#include "runtime/backends/sdl/text_cache.h"
#include "runtime/core/diagnostics.h"

namespace rt {

namespace {

// A write-only stream into a string, since SDL has none that grows.
struct StringSink {
    std::string* out;
    // May lie past the end after a seek; the next write fills the gap with zero bytes.
    std::size_t pos = 0;
};

// The stream keeps the address of `sink`, so the sink and its string must outlive it. Null when
// SDL cannot allocate.
SDL_RWops* openSink(StringSink& sink) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &sink;
    rw->size = [](SDL_RWops* ctx) -> Sint64 {
        return static_cast<Sint64>(static_cast<StringSink*>(ctx->hidden.unknown.data1)->out->size());
    };
    rw->seek = [](SDL_RWops* ctx, Sint64 offset, int whence) -> Sint64 {
        auto* s = static_cast<StringSink*>(ctx->hidden.unknown.data1);
        Sint64 base = whence == RW_SEEK_SET   ? 0
                      : whence == RW_SEEK_CUR ? static_cast<Sint64>(s->pos)
                                              : static_cast<Sint64>(s->out->size());
        Sint64 to = base + offset;
        // SDL_SetError returns -1, the failure value of a seek, and the position stays where it
        // was.
        if (to < 0) return SDL_SetError("seek before start");
        s->pos = static_cast<std::size_t>(to);
        return to;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* ctx, const void* data, size_t size, size_t count) -> size_t {
        auto* s = static_cast<StringSink*>(ctx->hidden.unknown.data1);
        std::size_t n = size * count;
        // Grows only for what passes the end: with 10 bytes held and the position at 6, writing 8
        // overwrites 4 and grows the string to 14.
        if (s->out->size() < s->pos + n) s->out->resize(s->pos + n);
        std::memcpy(s->out->data() + s->pos, data, n);
        s->pos += n;
        // SDL2 expects the number of objects written, not of bytes.
        return count;
    };
    rw->close = [](SDL_RWops* ctx) -> int {
        SDL_FreeRW(ctx);
        return 0;
    };
    return rw;
}

std::string surfacePng(SDL_Surface* surface) {
    std::string out;
    StringSink sink{&out};
    SDL_RWops* rw = openSink(sink);
    // The 1 leaves closing the stream to SDL_image. On failure the partly filled string is
    // dropped.
    if (!rw || IMG_SavePNG_RW(surface, rw, 1) != 0) return {};
    return out;
}

}  // namespace

OffscreenCanvas::OffscreenCanvas(int width, int height, RendererOptions options)
    : width_(width), height_(height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_)
        throw std::runtime_error(std::string("Cannot make an offscreen surface: ") + SDL_GetError());
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdl_) {
        // The destructor does not run when a constructor throws, so the surface is freed by hand.
        SDL_FreeSurface(surface_);
        throw std::runtime_error(std::string("Cannot make a software renderer: ") + SDL_GetError());
    }
    // A callback set by the caller is kept. The default one captures the surface pointer, which
    // stays the same for the life of the canvas.
    if (!options.pixels) options.pixels = [surface = surface_] { return surface; };
    renderer_ = std::make_unique<Renderer>(sdl_, std::move(options));
}

OffscreenCanvas::~OffscreenCanvas() {
    renderer_.reset();  // its textures belong to the SDL renderer
    SDL_DestroyRenderer(sdl_);
    // Last, since the software renderer draws into this memory.
    SDL_FreeSurface(surface_);
}

std::uint32_t OffscreenCanvas::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    // The software renderer draws straight into the surface, so there is nothing to read back.
    const auto* row =
        static_cast<const std::uint8_t*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
    std::uint32_t v;
    std::memcpy(&v, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
    return v;
}

std::string OffscreenCanvas::png() const {
    return surfacePng(surface_);
}

bool OffscreenCanvas::savePng(const std::filesystem::path& file) const {
    return IMG_SavePNG(surface_, file.string().c_str()) == 0;
}

bool renderStageToPng(const Stage& stage, const std::filesystem::path& file, int width, int height,
                      RendererOptions options) {
    OffscreenCanvas canvas(width, height, std::move(options));
    canvas.render(stage);
    return canvas.savePng(file);
}

std::string encodePng(int width, int height, const std::vector<std::uint32_t>& argb) {
    // The sizes are widened before multiplying, so a large width and height cannot overflow int.
    if (width <= 0 || height <= 0 ||
        argb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return {};
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return {};
    // Row by row, because the surface's pitch may be wider than width * 4 bytes.
    for (int y = 0; y < height; ++y)
        std::memcpy(static_cast<std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch,
                    argb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                    static_cast<std::size_t>(width) * 4);
    std::string out = surfacePng(s);
    SDL_FreeSurface(s);
    return out;
}

struct TextMeter::Impl {
    // 16 entries and 1,048,576 pixels, in the places where the renderer passes textCacheEntries
    // and textCachePixels.
    explicit Impl(std::filesystem::path fontsDir) : texts(diagnostics(), std::move(fontsDir), 16, 1 << 20) {}
    render::TextCache texts;
};

TextMeter::TextMeter(std::filesystem::path fontsDir) : impl_(std::make_unique<Impl>(std::move(fontsDir))) {}

// Defined here, where Impl is complete, as unique_ptr needs to delete it.
TextMeter::~TextMeter() = default;

TextLine TextMeter::line(const std::string& text, int pixels, bool bold) {
    // No wrap width: the text breaks only where it holds a newline.
    const render::TextEntry& e = impl_->texts.text({text, pixels, bold, 0, TextAlign::Left});
    // Copied out before the sweep, so the reference into the cache is not read after it.
    TextLine size{e.surface ? e.width : 0, e.surface ? e.height : 0};
    impl_->texts.sweep();  // no field uses what is measured here
    return size;
}

}  // namespace rt
