#pragma once

#include <cstdint>

struct SDL_Surface;
struct SDL_Rect;

namespace rt::pixels {

// What the software renderer does per pixel, done in plain loops the compiler can widen: its own fills and
// copies cost several nanoseconds a pixel. Surfaces of 32 bits a pixel with 8-bit channels only; every
// rect must lie inside its surface.

bool writable(const SDL_Surface* surface);

// An opaque colour over `area`.
void fill(SDL_Surface* target, const SDL_Rect& area, std::uint8_t r, std::uint8_t g, std::uint8_t b);

// `from` of an ARGB8888 image whose colour is white, at (x, y): its alpha as ink of the given colour.
void tint(SDL_Surface* target, int x, int y, const SDL_Surface* image, const SDL_Rect& from, std::uint8_t r,
          std::uint8_t g, std::uint8_t b, std::uint8_t a);

// `from` of an ARGB8888 image at (x, y), over what is there by its own alpha.
void over(SDL_Surface* target, int x, int y, const SDL_Surface* image, const SDL_Rect& from);

}  // namespace rt::pixels
