/*
 * Tells a player when its game has ended, by listening for GAME_OVER on the stage and by polling
 * the manager and the game.
 */
#include "tests/games/end_watch.h"

#include "app/core/app_context.h"
#include "app/game/base_game.h"
#include "app/game/game_manager.h"

namespace gametest::play {

EndWatch::EndWatch(TestApp& app, const BaseGame& game)
    : app_(app), game_(game), managed_(app.ctx.gameManager().currentGame() == &game) {
    app.runtime.stage->addEventListener(BaseGame::GAME_OVER, owner_, [this] { over_ = true; });
}

bool EndWatch::gone() const {
    // The order matters: removed() touches the game, so it is asked only once the event flag and
    // the manager's pointer show the game is still held.
    return over_ || (managed_ && app_.ctx.gameManager().currentGame() != &game_) || game_.removed();
}

PlayReport EndWatch::finish(PlayReport report) const {
    report.gameOver = over_;
    if (!over_) report.failure = "the game was left before its end";
    return report;
}

}  // namespace gametest::play
