#include "app/flow/launch.h"

#include "app/core/app_context.h"
#include "app/core/helper.h"
#include "app/flow/app_root.h"
#include "app/parent/more_apps/more_apps_hooks.h"
#include "runtime/platform/system_link.h"

Game::Game(rt::Runtime& runtime, more_apps::FeedSettings feed)
    : context_(std::make_unique<AppContext>(runtime)) {
    // Before the root: the app object starts the more-apps update as it is made.
    wireMoreApps(*context_, std::move(feed), BRIMWICK_PLATFORM,
                 [&runtime](const std::string& link) { return rt::openWithSystem(runtime.log, link); });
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
