/*
 * Plays a correct-spelling game through four callbacks instead of its concrete class. accepts
 * recognises the two supported kinds, seen wraps either one as SpellingChoices, and
 * playSpellingChoices loops over turns until the session ends the play or a step fails, collecting
 * the outcome in a PlayReport.
 */
#include "tests/games/correct_spelling/correct_spelling_player.h"

#include <functional>
#include <vector>

#include "app/core/app_context.h"
#include "app/core/text.h"
#include "app/games/correct_spelling/correct_spelling_cat_motorboat.h"
#include "app/games/correct_spelling/shooting_spelling_game.h"
#include "app/kit/instruction_handler.h"
#include "tests/games/play_session.h"

namespace gametest {

namespace {

// `base` must be a game that accepts approves, since the second cast is not checked. The callbacks
// keep a plain pointer to the game, so they must not be used after it is gone.
SpellingChoices seen(BaseGame& base) {
    if (auto* g = dynamic_cast<ShootingSpellingGame*>(&base))
        return {[g] { return !g->busy() && g->round().takesTaps(); }, [g] { return g->round().list(); },
                [g](const rt::DisplayObjectPtr& c) { return g->shownText(c); },
                [g] { return g->round().count(); }};
    auto* b = dynamic_cast<CorrectSpelling_CatMotorboat*>(&base);
    return {[b] { return b->flagsTakeTaps(); },
            [b] { return std::vector<rt::DisplayObjectPtr>(b->flags().begin(), b->flags().end()); },
            [](const rt::DisplayObjectPtr& c) { return CorrectSpelling_CatMotorboat::flagText(c); },
            [b] { return b->wordsDone(); }};
}

bool accepts(const BaseGame& game) {
    return dynamic_cast<const ShootingSpellingGame*>(&game) ||
           dynamic_cast<const CorrectSpelling_CatMotorboat*>(&game);
}

PlayReport playToEnd(TestApp& app, BaseGame& base, const PlayOptions& options) {
    return playSpellingChoices(app, base, seen(base), options);
}

}  // namespace

const Player kCorrectSpellingPlayer{&accepts, &playToEnd};

PlayReport playSpellingChoices(TestApp& app, BaseGame& base, const SpellingChoices& game,
                               const PlayOptions& options) {
    PlayReport report;
    play::Session s(app, base, options);
    // The word the child heard last.
    auto heard = [&] { return text::lower(app.ctx.instructionHandler().word()); };
    // A choice still being tweened may not be where the tap would land, so the player waits for
    // it; tweens on hidden choices do not matter.
    auto ready = [&] {
        if (!s.calm() || !game.takesTaps()) return false;
        for (const auto& c : game.choices())
            if (c->visible() && app.runtime.tweens.isTweening(c.get())) return false;
        return true;
    };

    while (true) {
        if (!s.turn(report, ready, "round " + std::to_string(report.rounds + 1) + " never took a tap"))
            return report;
        rt::DisplayObjectPtr right, wrong;
        for (const auto& c : game.choices()) {
            if (!c->visible()) continue;
            // If several choices show the word, the last one wins: for papa, apap, papa, `right`
            // ends on the third and `wrong` on the second.
            if (game.text(c) == heard())
                right = c;
            else if (!wrong)
                wrong = c;
        }
        if (!right) {
            report.failure =
                "no choice shows \"" + heard() + "\" in round " + std::to_string(report.rounds + 1);
            return report;
        }
        // A wrong tap leaves rounds at 0, so with wrongInFirstRound = 2 the loop taps wrong twice
        // and then right. If no visible choice differs from the word, it goes straight to the
        // right one.
        const bool tryWrong = report.rounds == 0 && report.wrong < options.wrongInFirstRound && wrong;
        // Read before the tap, so that an answer counted during the very next frame is still seen
        // as a change.
        const std::size_t answered = game.answered();
        app.driver.tap(rt::HeadlessDriver::centreOf(tryWrong ? *wrong : *right));
        app.driver.advanceFrames(1);
        if (tryWrong) {
            ++report.wrong;
            continue;
        }
        if (!s.wait(
                report, [&] { return game.answered() != answered; },
                "the right spelling was not taken in round " + std::to_string(report.rounds + 1)))
            return report;
        ++report.rounds;
    }
}

}  // namespace gametest
