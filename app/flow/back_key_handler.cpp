#include "app/flow/back_key_handler.h"

#include "app/core/app_context.h"
#include "app/core/helper.h"
#include "app/core/names.h"

BackKeyHandler::BackKeyHandler(AppContext& ctx) : ctx_(ctx) {
    namespace screen = names::screen;
    addIgnored(screen::kIntroVideo);
    addRow(screen::kHomeScreen, [this] {
        if (ctx_.hooks.hideMoreAppsPage && ctx_.hooks.hideMoreAppsPage()) return;
        if (++exitCount_ >= 2) ctx_.rt.requestQuit();
    });
    addRow(screen::kSettingsScreen, &AppHooks::closeSettings);
    addRow(screen::kParentalGate, &AppHooks::closeParentalGate);
    addRow(screen::kRatingScreen, &AppHooks::closeRateBox);
    addRow(screen::kSelection, &AppHooks::selectionGoHome);
    addRow(screen::kSubSelection, &AppHooks::subSelectionBack);
    addRow(screen::kGameScreen, [this] {
        if (auto* session = ctx_.openedGameSession()) session->backToPath();
    });
}

void BackKeyHandler::addRow(const std::string& screen, Action action) {
    rows_[screen] = std::move(action);
}

void BackKeyHandler::addRow(const std::string& screen, std::function<void()> AppHooks::*hook) {
    addRow(screen, [this, hook] {
        if (auto& fn = ctx_.hooks.*hook) fn();
    });
}

void BackKeyHandler::addIgnored(const std::string& screen) {
    rows_[screen] = nullptr;
}

void BackKeyHandler::handle() {
    // A pending change counts as running, so two quick presses cannot start two transitions.
    if (ctx_.screenChange.busy()) return;
    if (ctx_.hooks.victoryShowing && ctx_.hooks.victoryShowing()) return;
    auto row = rows_.find(Helper::currentScreen);
    if (row != rows_.end() && row->second) rt::guarded(ctx_.rt.log, "back key", row->second);
}
