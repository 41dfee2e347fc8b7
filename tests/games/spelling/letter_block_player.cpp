#include "tests/games/spelling/letter_block_player.h"

#include "app/core/app_context.h"
#include "app/core/bundle_children.h"
#include "app/game/game_manager.h"
#include "app/games/spelling/letter_block_game.h"
#include "app/kit/victory_anim_handler.h"
#include "tests/games/end_watch.h"

namespace gametest {

namespace {

rt::ClipPtr pieceShowing(const LetterBlockGame& game, const std::string& letter, bool wanted) {
    for (const auto& p : game.pieces())
        if (p->visible() && game.canPick(p) && (bundle::textOf(p) == letter) == wanted) return p;
    return nullptr;
}

}  // namespace

bool LetterBlockPlayer::accepts(const BaseGame& game) {
    return dynamic_cast<const LetterBlockGame*>(&game);
}

PlayReport LetterBlockPlayer::play(TestApp& app, BaseGame& base, const PlayOptions& options) {
    PlayReport report;
    auto& game = dynamic_cast<LetterBlockGame&>(base);
    const double deadline = app.runtime.now() + options.limitMs;
    const play::EndWatch end(app, base);
    auto gone = [&] { return end.gone(); };
    auto ready = [&] {
        if (gone()) return true;
        return game.started() && game.takesPieces() && !app.ctx.victoryAnimHandler().showing();
    };

    while (true) {
        if (!play::waitUntil(app, ready, deadline)) {
            report.failure = "pass " + std::to_string(report.rounds + 1) + " never took a piece";
            return report;
        }
        if (gone()) return end.finish(report);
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
        const int pass = game.passesBegun();
        const std::size_t placed = game.placed();
        play::steeredDrag(app, *piece, *piece, rt::HeadlessDriver::centreOf(*block));
        if (gone()) continue;
        if (game.placed() != placed + 1) {
            report.failure =
                "\"" + next + "\" dropped on its block was not taken in pass " + std::to_string(pass);
            return report;
        }
        if (!game.complete()) continue;
        ++report.rounds;
        // The next pass (or the end) comes after the replay, the exit and the victory.
        if (!play::waitUntil(
                app, [&] { return gone() || game.passesBegun() != pass; }, deadline)) {
            report.failure = "no next pass after pass " + std::to_string(pass);
            return report;
        }
    }
}

}  // namespace gametest
