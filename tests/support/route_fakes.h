#pragma once

#include <functional>
#include <utility>

#include "app/core/app_context.h"
#include "app/core/game_session.h"
#include "app/core/names.h"
#include "app/core/screen_router.h"

namespace rt::testing {

// The context's ways to its screens with some replaced: an unset one still goes to the app's own screen.
// Made after the context, it stands in front of the context's ways from then on.
struct FakeScreenRouter {
    explicit FakeScreenRouter(AppContext& ctx) {
        auto& router = ctx.screenRouter;
        auto replace = [&router](const char* target, std::function<bool(const ScreenArrival&)> fake) {
            ScreenRouter::Way way = router.way(target) ? *router.way(target) : ScreenRouter::Way{};
            auto real = std::move(way.arrive);
            way.arrive = [fake = std::move(fake), real = std::move(real)](const ScreenArrival& arrival) {
                if (!fake(arrival) && real) real(arrival);
            };
            router.add(target, std::move(way));
        };
        replace(names::target::kHomeScreen, [this](const ScreenArrival&) { return home && (home(), true); });
        replace(names::target::kSelectionScreen,
                [this](const ScreenArrival&) { return selection && (selection(), true); });
        replace(names::target::kSubSelectionScreen,
                [this](const ScreenArrival& arrival) { return path && (path(arrival.playNextGame), true); });
    }
    FakeScreenRouter(const FakeScreenRouter&) = delete;
    FakeScreenRouter& operator=(const FakeScreenRouter&) = delete;

    std::function<void()> home, selection;
    std::function<void(bool playNextGame)> path;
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
