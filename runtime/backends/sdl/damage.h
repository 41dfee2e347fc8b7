#pragma once

#include <SDL.h>

#include <cstddef>
#include <vector>

namespace rt::render {

// Disjoint rects; overlapping ones are merged, and past a few the two whose union wastes least become one.
class Damage {
  public:
    // Each rect costs a pass over the frame's records.
    static constexpr std::size_t kMaxRects = 16;

    void clear() { rects_.clear(); }
    bool empty() const { return rects_.empty(); }
    const std::vector<SDL_Rect>& rects() const { return rects_; }
    // `r` cut to `target`; nothing when that leaves nothing.
    void add(SDL_Rect r, const SDL_Rect& target);
    std::size_t pixels() const;

  private:
    // Merges `r` with whatever it overlaps, and what the union then overlaps.
    void insert(SDL_Rect r);

    std::vector<SDL_Rect> rects_;
};

}  // namespace rt::render
