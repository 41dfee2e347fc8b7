#pragma once

#include <functional>
#include <utility>

#include "app/core/game_session.h"
#include "app/core/screen_router.h"
#include "app/screens/screen_routes.h"

namespace rt::testing {

// The context's screen routes with some replaced: an unset one still goes to the app's own screen.
struct FakeScreenRouter : ScreenRouter {
    explicit FakeScreenRouter(AppContext& ctx) : real(ctx) {}

    void showHome() override { home ? home() : real.showHome(); }
    void showSelection() override { selection ? selection() : real.showSelection(); }
    void showPath(bool playNextGame) override { path ? path(playNextGame) : real.showPath(playNextGame); }

    std::function<void()> home, selection;
    std::function<void(bool playNextGame)> path;
    ScreenRoutes real;
};

// A game session of calls: an unset one does nothing, and it is never in a chain unless told.
struct FakeGameSession : GameSession {
    void playGame(int entryIndex, rt::DisplayObjectPtr homeButton) override {
        if (play) play(entryIndex, std::move(homeButton));
    }
    bool multipleGames() const override { return chain && chain(); }
    bool openNextGameAsked() const override { return nextAsked && nextAsked(); }
    void openNextGame() override {
        if (openNext) openNext();
    }
    void leaveGame() override {
        if (leave) leave();
    }
    void backToPath() override {
        if (back) back();
    }

    std::function<void(int entryIndex, rt::DisplayObjectPtr homeButton)> play;
    std::function<bool()> chain, nextAsked;
    std::function<void()> openNext, leave, back;
};

}  // namespace rt::testing
