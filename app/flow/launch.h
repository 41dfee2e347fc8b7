#pragma once

#include <memory>
#include <string>

#include "app/parent/more_apps/more_apps_rules.h"
#include "runtime/engine/runtime.h"

class AppContext;
class AppRoot;

// The running game on a runtime: its context and its root, started at once.
class Game {
  public:
    explicit Game(rt::Runtime& runtime, more_apps::FeedSettings feed = {});
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    std::string currentScreen() const;
    AppContext& context() { return *context_; }

  private:
    std::unique_ptr<AppContext> context_;
    std::unique_ptr<AppRoot> root_;
};

// `feed` with an address: a trial feed in place of the parent settings' one.
std::unique_ptr<Game> launchGame(rt::Runtime& runtime, more_apps::FeedSettings feed = {});
