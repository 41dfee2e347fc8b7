/*
 * Plays a rhyming game to its end by tapping targets. Each turn waits until a right one can be
 * tapped, makes the wrong taps asked for, then taps right ones until the session ends the loop.
 */
#include "tests/games/rhyming/rhyme_player.h"

#include "app/games/rhyming/rhyme_round.h"
#include "tests/games/play_session.h"

namespace gametest {

namespace {

using play::Session;

struct Look {
    rt::ClipPtr right, wrong;
};

// Both stay null while taps are off; a target that is still fading counts as absent.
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

PlayReport playToEnd(Session& s, RhymeRound& game, const PlayOptions& options) {
    TestApp& app = s.app;
    PlayReport report;
    auto ready = [&] { return s.calm() && look(game).right != nullptr; };

    int won = 0;
    while (true) {
        if (!s.turn(report, ready, "round " + std::to_string(report.rounds + 1) + " never took a tap"))
            return report;
        Look l = look(game);
        const int before = game.roundsWon();
        // Wrong taps come only before the first win: with one asked for, the first tap is wrong
        // and the next is right. If no wrong target shows, a right one is tapped.
        if (won == 0 && report.wrong < options.wrongInFirstRound && l.wrong) {
            app.driver.tap(rt::HeadlessDriver::centreOf(*l.wrong));
            ++report.wrong;
        } else {
            app.driver.tap(rt::HeadlessDriver::centreOf(*l.right));
        }
        // The tap is answered: the taps go off until a shake or a burst has ended.
        if (!s.gone() && game.waiting() && game.roundsWon() == before) {
            report.failure = "a tap on " + RhymeRound::wordOn(l.right) + " was not answered";
            return report;
        }
        if (!s.wait(
                report, [&] { return game.waiting() || game.roundsWon() != before; },
                "no taps after a tap in round " + std::to_string(won + 1)))
            return report;
        // A game that is gone cannot be asked, so the last count stands.
        if (!s.gone()) won = report.rounds = game.roundsWon();
    }
}

}  // namespace

const Player kRhymePlayer = play::playerOf<RhymeRound, &playToEnd>();

}  // namespace gametest
