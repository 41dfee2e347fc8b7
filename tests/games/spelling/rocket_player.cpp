/*
 * Plays the rocket game to its end by holding a simulated finger on stars. playToEnd handles one
 * star per turn: the session waits until the rocket can be steered, starShowing finds a star by
 * its letter, and hold keeps the finger down until the rocket has touched or collected it. A hold
 * or wait that runs out ends the run with the reason in the report.
 */
#include "tests/games/spelling/rocket_player.h"

#include "app/core/bundle_children.h"
#include "app/games/spelling/spelling_rocket.h"
#include "tests/games/play_session.h"

namespace gametest {

namespace {

using play::Session;

// The longest a finger stays down, on the runtime's clock, before the star counts as out of reach.
constexpr double kHoldMs = 20000;

// With wanted false it returns a star of some other letter; hidden stars are passed over, and null
// means that none fits.
rt::ClipPtr starShowing(const Spelling_Rocket& game, const std::string& letter, bool wanted) {
    for (const auto& s : game.stars())
        if (s->visible() && (bundle::textOf(s) == letter) == wanted) return s;
    return nullptr;
}

PlayReport playToEnd(Session& s, Spelling_Rocket& game, const PlayOptions& options) {
    TestApp& app = s.app;
    PlayReport report;
    auto ready = [&] { return s.calm() && game.steerable(); };
    // A finger held on the star until `done`, then lifted.
    auto hold = [&](const rt::ClipPtr& star, const std::function<bool()>& done) {
        const rt::Point at = rt::HeadlessDriver::centreOf(*star);
        app.runtime.post({rt::InputEvent::Kind::PointerDown, at, 0});
        // gone() comes before done(), so a condition that reads the game is not run once the
        // session has ended. In that case no lift is sent either.
        const bool ok = play::waitUntil(
            app, [&] { return s.gone() || done(); }, app.runtime.now() + kHoldMs);
        if (!s.gone()) {
            app.runtime.post({rt::InputEvent::Kind::PointerUp, at, 0});
            app.driver.advanceFrames(1);
        }
        return ok;
    };

    while (true) {
        if (!s.turn(report, ready, "word " + std::to_string(report.rounds + 1) + " never took a finger"))
            return report;
        const std::string next(1, game.word()[game.collected()]);
        if (report.rounds == 0 && report.wrong < options.wrongInFirstRound) {
            if (auto other = starShowing(game, next, false)) {
                // A touch has to end this hold, since a wrong star leaves collected() unchanged.
                if (!hold(other, [&] { return game.hitObject()->hitTestObject(*other); })) {
                    report.failure = "the rocket never reached the wrong star";
                    return report;
                }
                ++report.wrong;
                continue;
            }
        }
        auto star = starShowing(game, next, true);
        if (!star) {
            report.failure = "no star shows \"" + next + "\" in \"" + game.word() + "\"";
            return report;
        }
        const int words = game.wordsDone();
        const std::size_t collected = game.collected();
        if (!hold(star, [&] { return game.collected() != collected; })) {
            report.failure = "the rocket never collected \"" + next + "\" of \"" + game.word() + "\"";
            return report;
        }
        // gone() is asked first here too; a word that is not complete goes on to its next star.
        if (s.gone() || !game.complete()) continue;
        ++report.rounds;
        // The next word (or the end) comes after the spell-out, the word voice and the victory.
        if (!s.wait(
                report, [&] { return game.wordsDone() != words; },
                "no next word after word " + std::to_string(words + 1)))
            return report;
    }
}

}  // namespace

const Player kRocketPlayer = play::playerOf<Spelling_Rocket, &playToEnd>();

}  // namespace gametest
