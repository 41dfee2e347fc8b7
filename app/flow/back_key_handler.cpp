#include "app/flow/back_key_handler.h"

#include "app/core/app_context.h"
#include "app/core/helper.h"
#include "app/screens/screen_guard.h"

std::function<void()> BackKeyHandler::actionFor(const std::string& screen) {
    auto& hooks = ctx_.hooks;
    if (screen == "HomeScreen")
        return [this] {
            if (++exitCount_ >= 2) ctx_.rt.requestQuit();
        };
    if (screen == "SettingsScreen") return hooks.closeSettings;
    if (screen == "ParentalGate") return hooks.closeParentalGate;
    if (screen == "RatingScreen") return hooks.closeRateBox;
    if (screen == "Selection") return hooks.selectionGoHome;
    if (screen == "SubSelection") return hooks.subSelectionBack;
    if (screen == "GameScreen") return hooks.gameBackToPath;
    return {};
}

void BackKeyHandler::handle() {
    // A pending change counts as running, so two quick presses cannot start two transitions.
    if (screenChangeBusy(ctx_)) return;
    if (ctx_.hooks.victoryShowing && ctx_.hooks.victoryShowing()) return;
    if (auto action = actionFor(Helper::currentScreen)) rt::guarded(ctx_.rt.log, "back key", action);
}
