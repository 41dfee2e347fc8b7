#pragma once

#include "app/core/app_context.h"
#include "app/game/base_game.h"
#include "app/game/game_manager.h"
#include "tests/games/game_player.h"

namespace gametest {

// Plays the memory cards as a child would: waits until the cards have closed, turns one wrong pair
// first, then each rhyming pair, until "GameOver".
struct MemoryCardsPlayer {
    static bool accepts(const BaseGame& game);
    static PlayReport play(TestApp& app, BaseGame& game, const PlayOptions& options);
};

// Plays the word connect: for each word, waits until the tiles take presses, in the first word draws
// one path too short and lifts, then draws the word tile by tile, until "GameOver".
struct WordConnectPlayer {
    static bool accepts(const BaseGame& game);
    static PlayReport play(TestApp& app, BaseGame& game, const PlayOptions& options);
};

// Plays the word search: draws one line from a cell to nowhere first, then each word from its recorded
// start cell to its end cell, in list order, until "GameOver".
struct WordSearchPlayer {
    static bool accepts(const BaseGame& game);
    static PlayReport play(TestApp& app, BaseGame& game, const PlayOptions& options);
};

// Watches for "GameOver" and for the game going: once it has sent it, the manager may drop the game,
// which is then not touched again.
struct GameWatch {
    GameWatch(TestApp& app, BaseGame& game) : app(app), game(game) {
        managed = app.ctx.gameManager().currentGame() == &game;
        app.runtime.stage->addEventListener(BaseGame::GAME_OVER, owner, [this] { over = true; });
    }
    bool gone() const {
        return over || (managed && app.ctx.gameManager().currentGame() != &game) || game.removed();
    }
    PlayReport& finish(PlayReport& report) const {
        report.gameOver = over;
        if (!over) report.failure = "the game was left before its end";
        return report;
    }
    TestApp& app;
    BaseGame& game;
    bool over = false, managed = false;
    rt::Owner owner;
};

}  // namespace gametest
