/*
 * Plays a rhyming game in a loop: wait until a right target can be tapped, tap, check that the tap
 * was answered, wait for the answer to end, until the game is gone. One deadline, set on entry,
 * covers all the waits together, and a wait that runs out returns the report with its failure
 * text.
 */
#include "tests/games/rhyming/rhyme_player.h"

#include "app/core/app_context.h"
#include "app/game/game_manager.h"
#include "app/games/rhyming/rhyme_round.h"
#include "app/kit/victory_anim_handler.h"
#include "tests/games/end_watch.h"

namespace gametest {

namespace {

struct Look {
    rt::ClipPtr right, wrong;
};

// Takes the first right and the first wrong target that are visible and fully opaque. Both stay
// null while the game takes no taps, so a non-null right also means that taps count.
Look look(const RhymeRound& game) {
    Look l;
    if (!game.waiting()) return l;
    for (const auto& c : game.targets()) {
        if (!c->visible() || c->alpha() < 1) continue;
        const bool right = rhyming::isRight(RhymeRound::wordOn(c), game.question());
        if (right && !l.right) l.right = c;
        if (!right && !l.wrong) l.wrong = c;
    }
    return l;
}

}  // namespace

bool RhymePlayer::accepts(const BaseGame& game) {
    return dynamic_cast<const RhymeRound*>(&game);
}

PlayReport RhymePlayer::play(TestApp& app, BaseGame& base, const PlayOptions& options) {
    PlayReport report;
    auto& game = dynamic_cast<RhymeRound&>(base);
    const double deadline = app.runtime.now() + options.limitMs;
    const play::EndWatch end(app, base);
    auto gone = [&] { return end.gone(); };
    auto ready = [&] {
        if (gone()) return true;
        if (!game.started() || app.ctx.victoryAnimHandler().showing()) return false;
        return look(game).right != nullptr;
    };

    int won = 0;
    while (true) {
        if (!play::waitUntil(app, ready, deadline)) {
            report.failure = "round " + std::to_string(report.rounds + 1) + " never took a tap";
            return report;
        }
        if (gone()) return end.finish(report);
        Look l = look(game);
        const int before = game.roundsWon();
        // With wrongInFirstRound at 1, the first pass taps a wrong word and the second, with
        // report.wrong now 1, a right one.
        if (won == 0 && report.wrong < options.wrongInFirstRound && l.wrong) {
            app.driver.tap(rt::HeadlessDriver::centreOf(*l.wrong));
            ++report.wrong;
        } else {
            app.driver.tap(rt::HeadlessDriver::centreOf(*l.right));
        }
        // The tap is answered: the taps go off until a shake or a burst has ended.
        if (!gone() && game.waiting() && game.roundsWon() == before) {
            report.failure = "a tap on " + RhymeRound::wordOn(l.right) + " was not answered";
            return report;
        }
        // A burst that leaves right targets over ends in waiting() with the round count unchanged,
        // and the loop goes on in the same round.
        if (!play::waitUntil(
                app, [&] { return gone() || game.waiting() || game.roundsWon() != before; }, deadline)) {
            report.failure = "no taps after a tap in round " + std::to_string(won + 1);
            return report;
        }
        if (!gone()) won = report.rounds = game.roundsWon();
    }
}

}  // namespace gametest
