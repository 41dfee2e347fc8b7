#include "app/screens/screen_hooks.h"

#include "app/core/app_context.h"
#include "app/game/game_manager.h"
#include "app/screens/homescreen.h"
#include "app/screens/selection_screen.h"
#include "app/screens/sub_selection_screen.h"

void wireScreenHooks(AppContext& ctx) {
    auto& hooks = ctx.hooks;
    AppContext* c = &ctx;
    hooks.showHomeScreen = [c] { c->homescreen().showHomeScreen(); };
    hooks.showSelectionScreen = [c] { c->selectionScreen().showSelectionScreen(); };
    hooks.showSubSelectionScreen = [c](bool playNextGame) {
        c->subSelectionScreen().showSubSelectionScreen(playNextGame);
    };
    hooks.playGame = [c](int gameIndex, rt::DisplayObjectPtr backButton) {
        c->gameManager().playGame(gameIndex, std::move(backButton));
    };
    // Asking must not make the manager: it is made when the first game opens.
    hooks.multipleGames = [c] { return c->hasGameManager() && c->gameManager().multipleGames(); };
    hooks.openNextGameAsked = [c] { return c->hasGameManager() && c->gameManager().openNextGameAsked(); };
    hooks.leaveGame = [c] {
        if (c->hasGameManager()) c->gameManager().leaveGame();
    };
    hooks.openNextGame = [c] {
        if (c->hasGameManager()) c->gameManager().openNextGame();
    };
    // The back key acts only on a screen that stands, with its bundle or without: after a wipe has taken
    // one down, its name stays until the next screen has loaded or failed to.
    hooks.selectionGoHome = [c] {
        if (c->selectionScreen().standing()) c->selectionScreen().goHome();
    };
    hooks.subSelectionBack = [c] {
        if (c->subSelectionScreen().standing()) c->subSelectionScreen().removeAllStuff();
    };
    hooks.gameBackToPath = [c] {
        if (c->hasGameManager() && c->gameManager().onGameScreen()) c->gameManager().showSelectionScreen();
    };
}
