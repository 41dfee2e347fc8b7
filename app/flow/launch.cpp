#include "app/flow/launch.h"

#include "app/core/app_context.h"
#include "app/core/helper.h"
#include "app/core/names.h"
#include "app/flow/app_root.h"
#include "app/parent/more_apps/more_apps_hooks.h"
#include "app/parent/parent_area.h"
#include "app/screens/homescreen.h"

namespace {

// A trial feed, given on the command line, stands in for the settings' one.
more_apps::FeedSettings feedSettings(const ParentConfig& config, more_apps::FeedSettings trial) {
    if (!trial.address.empty()) return trial;
    return {config.feedAddress, config.feedHost, config.feedList};
}

}  // namespace

Game::Game(rt::Runtime& runtime, more_apps::FeedSettings feed)
    : context_(std::make_unique<AppContext>(runtime)) {
    AppContext* ctx = context_.get();
    // Before the root: the app object starts the more-apps update as it is made. Its links go through
    // the parent area's one opener, its pages into the platform's web view; icons that finish loading
    // while the home screen shows come onto it at once.
    wireMoreApps(
        *ctx, feedSettings(ctx->parentArea().config, std::move(feed)), BRIMWICK_PLATFORM,
        [ctx](const std::string& link) { return ctx->parentArea().openLink(link); },
        [&runtime]() -> std::unique_ptr<rt::WebView> {
            if (!runtime.platform || !runtime.platform->makeWebView) return nullptr;
            return runtime.platform->makeWebView();
        },
        [ctx] {
            if (Helper::currentScreen == names::screen::kHomeScreen) ctx->homescreen().AddMoreApps();
        });
    root_ = std::make_unique<AppRoot>(*context_);
    root_->firstFrame();
}

// The root goes before the context it was made with.
Game::~Game() {
    root_.reset();
}

std::string Game::currentScreen() const {
    return Helper::currentScreen;
}

std::unique_ptr<Game> launchGame(rt::Runtime& runtime, more_apps::FeedSettings feed) {
    return std::make_unique<Game>(runtime, std::move(feed));
}
