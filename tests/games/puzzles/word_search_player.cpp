/*
 * Plays a word search from outside by posting pointer events and advancing one frame after each.
 * It waits for the game to start, draws a wrong line while the options still ask for one, then
 * draws each recorded word from its start cell to its end cell. After the last word it waits for
 * the game to end or go. Both waits share one deadline.
 */
#include "app/games/puzzles/word_search.h"
#include "tests/games/puzzles/puzzle_players.h"

namespace gametest {

bool WordSearchPlayer::accepts(const BaseGame& game) {
    return dynamic_cast<const wordSearch*>(&game);
}

PlayReport WordSearchPlayer::play(TestApp& app, BaseGame& base, const PlayOptions& options) {
    PlayReport report;
    // Throws std::bad_cast for another kind of game, so accepts() has to hold first.
    auto& game = dynamic_cast<wordSearch&>(base);
    const double deadline = app.runtime.now() + options.limitMs;
    GameWatch watch(app, base);
    auto send = [&](rt::InputEvent::Kind kind, rt::Point p) {
        app.runtime.post({kind, p, 0});
        app.driver.advanceFrames(1);
    };
    auto centre = [&](int cell) {
        // Cells are numbered from 1 but stored from 0: cell 7 is at index 6.
        return rt::HeadlessDriver::centreOf(*game.cells()[static_cast<std::size_t>(cell - 1)]);
    };
    auto line = [&](rt::Point from, rt::Point to) {
        send(rt::InputEvent::Kind::PointerDown, from);
        // Six even steps, the last exactly on the target: from x = 0 to 60 the moves go to 10, 20
        // and so on up to 60.
        for (int i = 1; i <= 6; ++i) {
            const double k = i / 6.0;
            send(rt::InputEvent::Kind::PointerMove,
                 {from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k});
        }
        send(rt::InputEvent::Kind::PointerUp, to);
    };
    if (!play::waitUntil(
            app, [&] { return watch.gone() || game.started(); }, deadline)) {
        report.failure = "the game never started";
        return report;
    }
    if (game.cells().empty() || game.records().empty()) {
        report.failure = "there is no grid to play";
        return report;
    }
    for (std::size_t i = 0; i < game.records().size() && !watch.gone(); ++i) {
        const auto& r = game.records()[i];
        if (report.wrong < options.wrongInFirstRound) {
            // Released far below the grid: a wrong line.
            line(centre(r.start), {centre(r.start).x, app.runtime.stage->stageHeight() - 2});
            ++report.wrong;
        }
        const std::size_t before = game.found().size();
        line(centre(r.start), centre(r.end));
        // A word taken adds exactly one entry, so an unchanged count means the line was judged
        // wrong.
        if (game.found().size() != before + 1) {
            report.failure = "the line over " + game.searchWords()[i] + " was not taken";
            return report;
        }
        ++report.rounds;
    }
    if (!play::waitUntil(
            app, [&] { return watch.gone(); }, deadline))
        report.failure = "no GameOver";
    return watch.finish(report);
}

}  // namespace gametest
