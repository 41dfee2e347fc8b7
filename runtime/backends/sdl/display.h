#pragma once

#include <optional>

namespace rt {

struct DisplaySize {
    int width = 0;
    int height = 0;
};

// The size in pixels of the first display, asked of the window system; empty when no window anyone sees
// can be opened here (no display named in the environment, SDL cannot reach it, or only SDL's offscreen
// and dummy drivers start).
std::optional<DisplaySize> firstDisplaySize();

}  // namespace rt
