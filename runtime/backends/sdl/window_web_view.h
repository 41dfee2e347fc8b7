#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "runtime/engine/runtime.h"
#include "runtime/platform/web_view.h"

struct SDL_Window;

namespace rt {

// The game's window while it stands; null once it has gone.
struct WindowRef {
    SDL_Window* window = nullptr;
};

// Makes web views that run `program` (the page's own program) over the window's view area, read
// once a tick. Without the program there are no pages: the maker logs that once and makes nothing.
std::function<std::unique_ptr<WebView>()> windowWebViews(Runtime& runtime, std::shared_ptr<WindowRef> window,
                                                         const std::filesystem::path& program);

}  // namespace rt
