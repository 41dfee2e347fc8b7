/*
 * Waits on a running game until a condition holds, the game has gone or a deadline fixed at
 * construction passes. The waits also return true when the game has gone, so turn() checks gone()
 * again and closes the report through finish().
 */
#include "tests/games/play_session.h"

#include "app/core/app_context.h"
#include "app/game/base_game.h"
#include "app/game/game_manager.h"
#include "app/kit/victory_anim_handler.h"

namespace gametest::play {

Session::Session(TestApp& app, const BaseGame& game, const PlayOptions& options)
    : app(app),
      deadline_(app.runtime.now() + options.limitMs),
      game_(game),
      managed_(app.ctx.gameManager().currentGame() == &game) {
    app.runtime.stage->addEventListener(BaseGame::GAME_OVER, owner_, [this] { over_ = true; });
}

bool Session::gone() const {
    // The order matters: game_ itself is called last, as the manager may have dropped it after
    // GAME_OVER.
    return over_ || (managed_ && app.ctx.gameManager().currentGame() != &game_) || game_.removed();
}

bool Session::calm() const {
    return game_.started() && !app.ctx.victoryAnimHandler().showing();
}

bool Session::wait(const std::function<bool()>& done) {
    // gone() is tested first, so `done` is not run on a game that has gone.
    return waitUntil(
        app, [&] { return gone() || done(); }, deadline_);
}

bool Session::wait(PlayReport& report, const std::function<bool()>& done, const std::string& stuck) {
    if (wait(done)) return true;
    report.failure = stuck;
    return false;
}

bool Session::turn(PlayReport& report, const std::function<bool()>& ready, const std::string& stuck) {
    if (!wait(report, ready, stuck)) return false;
    if (!gone()) return true;
    report = finish(report);
    return false;
}

PlayReport Session::waitForEnd(PlayReport report) {
    wait(
        report, [] { return false; }, "no GameOver");
    return finish(report);
}

PlayReport Session::finish(PlayReport report) const {
    report.gameOver = over_;
    // A reason already set stays, such as "no GameOver" from waitForEnd().
    if (!over_ && report.failure.empty()) report.failure = "the game was left before its end";
    return report;
}

}  // namespace gametest::play
