#include "runtime/backends/sdl/display.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace rt {

namespace {

// X11 or Wayland named in the environment, or a video driver asked for by name. Without any, SDL would try
// each system in turn (the Wayland library complaining on stderr) and end on its offscreen driver.
bool windowSystemNamed() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* value = std::getenv(name); value && *value) return true;
    return false;
}

}  // namespace

std::optional<DisplaySize> firstDisplaySize() {
    if (!windowSystemNamed()) return std::nullopt;
    SDL_SetMainReady();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::nullopt;
    // These two open "windows" that nobody sees.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool shows = driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
    SDL_Rect bounds{};
    const bool known = shows && SDL_GetNumVideoDisplays() > 0 && SDL_GetDisplayBounds(0, &bounds) == 0 &&
                       bounds.w > 0 && bounds.h > 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (!known) return std::nullopt;
    return DisplaySize{bounds.w, bounds.h};
}

}  // namespace rt
