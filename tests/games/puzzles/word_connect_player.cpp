/*
 * Plays a word-connect game to its end by sending pointer events, as a finger would. Each turn
 * waits until the game takes presses, works out which tiles spell the current word, may first tap
 * out a wrong path, then drags across the tiles and waits for another word to begin. The loop has
 * no exit condition of its own: it ends when a session call returns false or when a failure is
 * written to the report.
 */
#include "app/core/app_context.h"
#include "app/games/puzzles/optional_word_connect.h"
#include "app/kit/victory_anim_handler.h"
#include "tests/games/play_session.h"
#include "tests/games/puzzles/puzzle_players.h"

namespace gametest {

namespace {

using play::Session;

PlayReport playToEnd(Session& s, Optional_wordConnect& game, const PlayOptions& options) {
    TestApp& app = s.app;
    PlayReport report;
    auto send = [&](rt::InputEvent::Kind kind, rt::Point p) { play::send(app, kind, p); };
    auto centre = [&](std::size_t tile) { return rt::HeadlessDriver::centreOf(*game.tiles()[tile]); };
    // The tiles that spell the word, one for each letter, in order.
    auto route = [&] {
        // Each letter takes the first tile that shows it and is not yet in the route, so a double
        // letter gets two different tiles. A letter without a tile adds nothing, which leaves the
        // route shorter than the word.
        std::vector<std::size_t> tiles;
        const auto& letters = game.tileLetters();
        for (char c : game.word())
            for (std::size_t i = 0; i < letters.size(); ++i)
                if (letters[i] == std::string(1, c) &&
                    std::find(tiles.begin(), tiles.end(), i) == tiles.end()) {
                    tiles.push_back(i);
                    break;
                }
        return tiles;
    };
    while (true) {
        auto ready = [&] {
            return game.takesPresses() && !game.drawing() && !app.ctx.victoryAnimHandler().showing();
        };
        if (!s.turn(report, ready, "word " + std::to_string(report.rounds + 1) + " never took presses"))
            return report;
        const auto tiles = route();
        if (tiles.size() != game.word().size()) {
            report.failure = "the tiles do not spell " + game.word();
            return report;
        }
        // A tap on one tile is a path too short for the word. A one-letter word is excepted,
        // because there the tap would spell it. The round count stays as it is, and the loop waits
        // again for the game to take presses.
        if (report.rounds == 0 && report.wrong < options.wrongInFirstRound && tiles.size() > 1) {
            send(rt::InputEvent::Kind::PointerDown, centre(tiles[0]));
            send(rt::InputEvent::Kind::PointerUp, centre(tiles[0]));
            ++report.wrong;
            continue;
        }
        // Read before the drag, so that the wait at the end of the round sees any change the drag
        // brings.
        const int begun = game.wordsBegun();
        send(rt::InputEvent::Kind::PointerDown, centre(tiles[0]));
        // Straight from tile to tile: a slow finger would brush the tiles in between.
        for (std::size_t k = 1; k < tiles.size() && !s.gone(); ++k)
            send(rt::InputEvent::Kind::PointerMove, centre(tiles[k]));
        if (!s.gone() && !game.spelled()) {
            report.failure = "the path across " + game.word() + " was not taken";
            return report;
        }
        if (!s.gone()) send(rt::InputEvent::Kind::PointerUp, centre(tiles.back()));
        ++report.rounds;
        if (!s.wait(
                report, [&] { return game.wordsBegun() != begun; }, "no word after " + std::to_string(begun)))
            return report;
    }
}

}  // namespace

const Player kWordConnectPlayer = play::playerOf<Optional_wordConnect, &playToEnd>();

}  // namespace gametest
