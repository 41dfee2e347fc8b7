#include "runtime/backends/sdl/window_web_view.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <unistd.h>

#include "runtime/core/owner.h"
#include "runtime/platform/companion_web_view.h"

namespace rt {

namespace {

CompanionWebViewOptions pageOptions(Runtime& runtime, const std::shared_ptr<WindowRef>& window,
                                    const std::filesystem::path& program) {
    CompanionWebViewOptions o;
    o.program = program.string();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // On X11 the page's window stays above the game's as its transient.
    if (window->window && SDL_GetWindowWMInfo(window->window, &info) && info.subsystem == SDL_SYSWM_X11)
        o.arguments = {"--parent", std::to_string(static_cast<unsigned long long>(info.info.x11.window))};
    // The window shows the stage pixel for pixel.
    o.toScreen = [window](Rect area) {
        int x = 0, y = 0;
        if (window->window) SDL_GetWindowPosition(window->window, &x, &y);
        return Rect{area.x + x, area.y + y, area.width, area.height};
    };
    o.onBack = [&runtime] {
        InputEvent back;
        back.kind = InputEvent::Kind::Back;
        runtime.post(back);
    };
    return o;
}

class WindowWebView : public WebView {
  public:
    WindowWebView(Runtime& runtime, const std::shared_ptr<WindowRef>& window,
                  const std::filesystem::path& program)
        : window_(window), page_(runtime.log, pageOptions(runtime, window, program)) {
        // The window may have moved since the last tick.
        runtime.stage->onEnterFrame(owner_, [this] {
            page_.refreshArea();
            page_.poll();
        });
    }

    void load(const std::string& url) override { page_.load(url); }
    void setViewArea(Rect area) override {
        const bool hiding = shown_ && !(area.width > 0 && area.height > 0);
        shown_ = area.width > 0 && area.height > 0;
        page_.setViewArea(area);
        // The page took the focus (and the game went quiet as in the background): it comes back.
        if (hiding && window_->window) SDL_RaiseWindow(window_->window);
    }
    void onNavigation(OnNavigation handler) override { page_.onNavigation(std::move(handler)); }
    void dispose() override {
        owner_.teardown();
        page_.dispose();
    }

  private:
    std::shared_ptr<WindowRef> window_;
    bool shown_ = false;
    CompanionWebView page_;
    Owner owner_;  // goes first, so no tick reads a page that is going
};

}  // namespace

std::function<std::unique_ptr<WebView>()> windowWebViews(Runtime& runtime, std::shared_ptr<WindowRef> window,
                                                         const std::filesystem::path& program) {
    if (program.empty() || ::access(program.c_str(), X_OK) != 0) {
        auto said = std::make_shared<bool>(false);
        return [&runtime, said, program]() -> std::unique_ptr<WebView> {
            if (!*said)
                runtime.log.write("No web pages: the page program " + program.string() + " is missing");
            *said = true;
            return nullptr;
        };
    }
    return [&runtime, window, program]() -> std::unique_ptr<WebView> {
        return std::make_unique<WindowWebView>(runtime, window, program);
    };
}

}  // namespace rt
