/*
 * Plays a letter-block game to its end with simulated drags, choosing pieces by the letters they
 * show. playToEnd makes one drag per turn: the session waits until the game takes pieces,
 * pieceShowing picks one, and the outcome is read from the game's counters. A wait that runs out
 * or a drop that is not taken ends the run with the reason in the report.
 */
#include "tests/games/spelling/letter_block_player.h"

#include "app/core/bundle_children.h"
#include "app/games/spelling/letter_block_game.h"
#include "tests/games/play_session.h"

namespace gametest {

namespace {

using play::Session;

// With wanted false it returns a piece of some other letter; null means no visible, pickable piece
// fits.
rt::ClipPtr pieceShowing(const LetterBlockGame& game, const std::string& letter, bool wanted) {
    for (const auto& p : game.pieces())
        if (p->visible() && game.canPick(p) && (bundle::textOf(p) == letter) == wanted) return p;
    return nullptr;
}

PlayReport playToEnd(Session& s, LetterBlockGame& game, const PlayOptions& options) {
    TestApp& app = s.app;
    PlayReport report;
    auto ready = [&] { return s.calm() && game.takesPieces(); };

    while (true) {
        if (!s.turn(report, ready, "pass " + std::to_string(report.rounds + 1) + " never took a piece"))
            return report;
        const std::string next(1, game.word()[game.placed()]);
        auto block = game.nextBlock();
        if (report.rounds == 0 && report.wrong < options.wrongInFirstRound) {
            if (auto other = pieceShowing(game, next, false)) {
                play::steeredDrag(app, *other, *other, rt::HeadlessDriver::centreOf(*block));
                ++report.wrong;
                continue;
            }
        }
        auto piece = pieceShowing(game, next, true);
        if (!piece) {
            report.failure = "no piece shows \"" + next + "\" in \"" + game.word() + "\"";
            return report;
        }
        // Both counts are taken before the drag, because the checks after it look for a change.
        const int pass = game.passesBegun();
        const std::size_t placed = game.placed();
        play::steeredDrag(app, *piece, *piece, rt::HeadlessDriver::centreOf(*block));
        // The session may have ended during the drag, so gone() is asked before game is read
        // again.
        if (s.gone()) continue;
        if (game.placed() != placed + 1) {
            report.failure =
                "\"" + next + "\" dropped on its block was not taken in pass " + std::to_string(pass);
            return report;
        }
        if (!game.complete()) continue;
        ++report.rounds;
        // The next pass (or the end) comes after the replay, the exit and the victory.
        if (!s.wait(
                report, [&] { return game.passesBegun() != pass; },
                "no next pass after pass " + std::to_string(pass)))
            return report;
    }
}

}  // namespace

const Player kLetterBlockPlayer = play::playerOf<LetterBlockGame, &playToEnd>();

}  // namespace gametest
