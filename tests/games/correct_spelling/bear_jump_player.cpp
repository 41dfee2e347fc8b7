#include "tests/games/correct_spelling/bear_jump_player.h"

#include "app/core/app_context.h"
#include "app/game/game_manager.h"
#include "app/games/correct_spelling/correct_spelling_bear_jump.h"
#include "app/kit/bundle_children.h"
#include "app/kit/instruction_handler.h"
#include "app/kit/victory_anim_handler.h"
#include "app/kit/voices.h"

namespace gametest {

bool BearJumpPlayer::accepts(const BaseGame& game) {
    return dynamic_cast<const CorrectSpelling_BearJump*>(&game) != nullptr;
}

PlayReport BearJumpPlayer::play(TestApp& app, BaseGame& base, const PlayOptions& options) {
    PlayReport report;
    auto& game = dynamic_cast<CorrectSpelling_BearJump&>(base);
    const double deadline = app.runtime.now() + options.limitMs;
    bool over = false;
    rt::Owner owner;
    app.runtime.stage->addEventListener(BaseGame::GAME_OVER, owner, [&] { over = true; });
    // Once it has sent "GameOver" the manager may drop the game: it is not touched after that.
    const bool managed = app.ctx.hasGameManager() && app.ctx.gameManager().currentGame() == &base;
    auto gone = [&] {
        return over || (managed && app.ctx.gameManager().currentGame() != &base) || base.removed();
    };
    auto heard = [&] { return kit::lower(app.ctx.instructionHandler().word()); };
    auto ready = [&] {
        if (gone()) return true;
        if (!base.started() || app.ctx.victoryAnimHandler().showing() || game.jumping()) return false;
        if (game.levelArr().empty() || app.runtime.tweens.isTweening(game.levelArr().front().get()))
            return false;
        const auto& platforms = game.platforms();
        for (std::size_t i = 0; i < platforms.size(); ++i)
            if (platforms.enabled(i) && platforms.clips()[i]->visible()) return true;
        return false;
    };

    while (true) {
        if (!play::waitUntil(app, ready, deadline)) {
            report.failure = "level " + std::to_string(report.rounds + 1) + " never took a tap";
            return report;
        }
        if (gone()) {
            report.gameOver = over;
            if (!over) report.failure = "the game was left before its end";
            return report;
        }
        rt::DisplayObjectPtr right, wrong;
        const auto& platforms = game.platforms();
        for (std::size_t i = 0; i < platforms.size(); ++i) {
            const auto& p = platforms.clips()[i];
            if (!p->visible() || !platforms.enabled(i)) continue;
            if (kit::textOf(p) == heard())
                right = p;
            else if (!wrong)
                wrong = p;
        }
        if (!right) {
            report.failure =
                "no platform shows \"" + heard() + "\" in level " + std::to_string(report.rounds + 1);
            return report;
        }
        const bool tryWrong = report.rounds == 0 && report.wrong < options.wrongInFirstRound && wrong;
        const int climbed = game.levelsClimbed();
        app.driver.tap(rt::HeadlessDriver::centreOf(tryWrong ? *wrong : *right));
        app.driver.advanceFrames(1);
        if (tryWrong) {
            ++report.wrong;
            continue;
        }
        if (!play::waitUntil(
                app, [&] { return gone() || game.levelsClimbed() != climbed; }, deadline)) {
            report.failure = "the bear never landed in level " + std::to_string(report.rounds + 1);
            return report;
        }
        ++report.rounds;
    }
}

}  // namespace gametest
