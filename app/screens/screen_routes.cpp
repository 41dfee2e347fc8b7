#include "app/screens/screen_routes.h"

#include "app/core/app_context.h"
#include "app/screens/homescreen.h"
#include "app/screens/selection_screen.h"
#include "app/screens/sub_selection_screen.h"

void ScreenRoutes::showHome() {
    ctx_.homescreen().showHomeScreen();
}

void ScreenRoutes::showSelection() {
    ctx_.selectionScreen().showSelectionScreen();
}

void ScreenRoutes::showPath(bool playNextGame) {
    ctx_.subSelectionScreen().showSubSelectionScreen(playNextGame);
}

void wireScreenHooks(AppContext& ctx) {
    auto& hooks = ctx.hooks;
    AppContext* c = &ctx;
    // The back key acts only on a screen that stands, with its bundle or without: after a wipe has taken
    // one down, its name stays until the next screen has loaded or failed to.
    hooks.selectionGoHome = [c] {
        if (c->selectionScreen().standing()) c->selectionScreen().goHome();
    };
    hooks.subSelectionBack = [c] {
        if (c->subSelectionScreen().standing()) c->subSelectionScreen().removeAllStuff();
    };
}
