#pragma once

#include <memory>
#include <string>

#include "runtime/engine/runtime.h"

class AppContext;
class AppRoot;

// The running game on a runtime: its context and its root, started at once.
class Game {
  public:
    explicit Game(rt::Runtime& runtime);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    std::string currentScreen() const;
    AppContext& context() { return *context_; }

  private:
    std::unique_ptr<AppContext> context_;
    std::unique_ptr<AppRoot> root_;
};

std::unique_ptr<Game> launchGame(rt::Runtime& runtime);
