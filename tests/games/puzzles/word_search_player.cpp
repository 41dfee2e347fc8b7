/*
 * Plays a word search to its end with pointer drags. Once the game has started, it goes through
 * the placement records and drags from the start cell of each word to its end cell, so it needs no
 * search of the letters. It stops with a failure when there is no grid or when a line is not
 * taken.
 */
#include "app/games/puzzles/word_search.h"
#include "tests/games/play_session.h"
#include "tests/games/puzzles/puzzle_players.h"

namespace gametest {

namespace {

using play::Session;

PlayReport playToEnd(Session& s, wordSearch& game, const PlayOptions& options) {
    TestApp& app = s.app;
    PlayReport report;
    auto send = [&](rt::InputEvent::Kind kind, rt::Point p) { play::send(app, kind, p); };
    // Cells are numbered from 1, so cell 1 is the element at index 0.
    auto centre = [&](int cell) {
        return rt::HeadlessDriver::centreOf(*game.cells()[static_cast<std::size_t>(cell - 1)]);
    };
    auto line = [&](rt::Point from, rt::Point to) {
        send(rt::InputEvent::Kind::PointerDown, from);
        // Six equal moves, the last of which lands exactly on the end point before the release.
        for (int i = 1; i <= 6; ++i) {
            const double k = i / 6.0;
            send(rt::InputEvent::Kind::PointerMove,
                 {from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k});
        }
        send(rt::InputEvent::Kind::PointerUp, to);
    };
    if (!s.wait(
            report, [&] { return game.started(); }, "the game never started"))
        return report;
    if (game.cells().empty() || game.records().empty()) {
        report.failure = "there is no grid to play";
        return report;
    }
    for (std::size_t i = 0; i < game.records().size() && !s.gone(); ++i) {
        const auto& r = game.records()[i];
        // At most one wrong line comes before each word, so two wrong lines are spread over the
        // first two words.
        if (report.wrong < options.wrongInFirstRound) {
            // Released far below the grid: a wrong line.
            line(centre(r.start), {centre(r.start).x, app.runtime.stage->stageHeight() - 2});
            ++report.wrong;
        }
        // The found list must grow by exactly one for the line to count as taken.
        const std::size_t before = game.found().size();
        line(centre(r.start), centre(r.end));
        if (game.found().size() != before + 1) {
            report.failure = "the line over " + game.searchWords()[i] + " was not taken";
            return report;
        }
        ++report.rounds;
    }
    return s.waitForEnd(report);
}

}  // namespace

const Player kWordSearchPlayer = play::playerOf<wordSearch, &playToEnd>();

}  // namespace gametest
