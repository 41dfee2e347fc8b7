#include "app/flow/launch.h"

#include "app/core/app_context.h"
#include "app/core/helper.h"
#include "app/flow/app_root.h"

Game::Game(rt::Runtime& runtime)
    : context_(std::make_unique<AppContext>(runtime)), root_(std::make_unique<AppRoot>(*context_)) {
    root_->firstFrame();
}

// The root goes before the context it was made with.
Game::~Game() {
    root_.reset();
}

std::string Game::currentScreen() const {
    return Helper::currentScreen;
}

std::unique_ptr<Game> launchGame(rt::Runtime& runtime) {
    return std::make_unique<Game>(runtime);
}
