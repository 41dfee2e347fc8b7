#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/backends/sdl/renderer.h"

struct SDL_Surface;

namespace rt {

// A software renderer on a surface in memory: no window, no display, no SDL_Init needed. For tests,
// benchmarks and still pictures of a stage.
class OffscreenCanvas {
  public:
    // Throws std::runtime_error when SDL cannot make the surface or its renderer.
    OffscreenCanvas(int width, int height, RendererOptions options = {});
    ~OffscreenCanvas();
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    Renderer& renderer() { return *renderer_; }

    // One frame of the stage, drawn as in the window (only what changed); false when nothing did.
    bool render(const Stage& stage) { return renderer_->render(stage); }

    // 0xAARRGGBB; 0 outside the surface.
    std::uint32_t pixel(int x, int y) const;
    // The whole surface as PNG bytes; empty on failure.
    std::string png() const;
    bool savePng(const std::filesystem::path& file) const;

    SDL_Surface* surface() const { return surface_; }

  private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
};

// The size in pixels of a text set on one line, as the renderer draws it: the DejaVu face, `pixels` high.
// Layout checks compare it with a field's box to see whether a caption fits.
struct TextLine {
    int width = 0, height = 0;  // both 0 without a font
};

class TextMeter {
  public:
    // `fontsDir` is searched first, the system's DejaVu folder next, as for the renderer.
    explicit TextMeter(std::filesystem::path fontsDir = {});
    ~TextMeter();
    TextMeter(const TextMeter&) = delete;
    TextMeter& operator=(const TextMeter&) = delete;

    TextLine line(const std::string& text, int pixels, bool bold);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// One frame of `stage` on a fresh 1280x720 (or the given size) offscreen canvas, written as a PNG.
bool renderStageToPng(const Stage& stage, const std::filesystem::path& file, int width = 1280,
                      int height = 720, RendererOptions options = {});

// PNG bytes of `argb` (width * height pixels, 0xAARRGGBB, row by row); empty on failure.
std::string encodePng(int width, int height, const std::vector<std::uint32_t>& argb);

}  // namespace rt
