#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

#include "runtime/display/geometry.h"
#include "runtime/display/shape.h"

namespace rt::render {

// Draws into one SDL_Renderer under one clip: fills, solid triangles batched until something else is
// drawn, and textured quads. Where the target's pixels can be written directly, fills go there.
class Painter {
  public:
    // `pixels`: the target's own pixels, or null to draw everything through SDL.
    explicit Painter(SDL_Renderer* sdl, SDL_Surface* pixels = nullptr) : sdl_(sdl), surf_(pixels) {}

    SDL_Renderer* sdl() const { return sdl_; }
    SDL_Surface* pixels() const { return surf_; }
    void setPixels(SDL_Surface* pixels) { surf_ = pixels; }
    const std::optional<SDL_Rect>& clip() const { return clip_; }

    // Before drawing a frame: no clip, whatever the target was left with.
    void begin();
    // After: what is batched is sent, and the clip dropped.
    void end();
    void setClip(const std::optional<SDL_Rect>& r);
    // `r` cut to the clip and the target's pixels; false when nothing is left. Only with pixels().
    bool clipToTarget(SDL_Rect& r) const;

    void fillOpaque(SDL_Rect r, Uint8 red, Uint8 green, Uint8 blue);
    // Sends the batched triangles.
    void flush();
    void texturedQuad(SDL_Texture* texture, const Matrix& m, const Rect& local, const Rect& uv,
                      SDL_Color colour);
    // The shape's rects and lines as they stand, no texture of its own.
    void shapeItems(const Shape& shape, const Matrix& m, const ColorTransform& ct);

  private:
    void quad(const Point (&corners)[4], SDL_Color colour);
    void disc(const Matrix& m, Point centre, double radius, double shownRadius, SDL_Color colour);

    SDL_Renderer* sdl_;
    SDL_Surface* surf_;
    std::optional<SDL_Rect> clip_;
    std::vector<SDL_Vertex> vertices_;  // solid triangles not yet sent
    std::vector<int> indices_;
    bool translucent_ = false;  // some of them
};

}  // namespace rt::render
