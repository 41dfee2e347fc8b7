#include "tests/games/spelling/rocket_player.h"

#include "app/core/app_context.h"
#include "app/core/bundle_children.h"
#include "app/game/game_manager.h"
#include "app/games/spelling/spelling_rocket.h"
#include "app/kit/victory_anim_handler.h"
#include "tests/games/end_watch.h"

namespace gametest {

namespace {

constexpr double kHoldMs = 20000;

rt::ClipPtr starShowing(const Spelling_Rocket& game, const std::string& letter, bool wanted) {
    for (const auto& s : game.stars())
        if (s->visible() && (bundle::textOf(s) == letter) == wanted) return s;
    return nullptr;
}

}  // namespace

bool RocketPlayer::accepts(const BaseGame& game) {
    return dynamic_cast<const Spelling_Rocket*>(&game);
}

PlayReport RocketPlayer::play(TestApp& app, BaseGame& base, const PlayOptions& options) {
    PlayReport report;
    auto& game = dynamic_cast<Spelling_Rocket&>(base);
    const double deadline = app.runtime.now() + options.limitMs;
    const play::EndWatch end(app, base);
    auto gone = [&] { return end.gone(); };
    auto ready = [&] {
        if (gone()) return true;
        return game.started() && game.steerable() && !app.ctx.victoryAnimHandler().showing();
    };
    // A finger held on the star until `done`, then lifted.
    auto hold = [&](const rt::ClipPtr& star, const std::function<bool()>& done) {
        const rt::Point at = rt::HeadlessDriver::centreOf(*star);
        app.runtime.post({rt::InputEvent::Kind::PointerDown, at, 0});
        const bool ok = play::waitUntil(
            app, [&] { return gone() || done(); }, app.runtime.now() + kHoldMs);
        if (!gone()) {
            app.runtime.post({rt::InputEvent::Kind::PointerUp, at, 0});
            app.driver.advanceFrames(1);
        }
        return ok;
    };

    while (true) {
        if (!play::waitUntil(app, ready, deadline)) {
            report.failure = "word " + std::to_string(report.rounds + 1) + " never took a finger";
            return report;
        }
        if (gone()) return end.finish(report);
        const std::string next(1, game.word()[game.collected()]);
        if (report.rounds == 0 && report.wrong < options.wrongInFirstRound) {
            if (auto other = starShowing(game, next, false)) {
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
        if (gone() || !game.complete()) continue;
        ++report.rounds;
        // The next word (or the end) comes after the spell-out, the word voice and the victory.
        if (!play::waitUntil(
                app, [&] { return gone() || game.wordsDone() != words; }, deadline)) {
            report.failure = "no next word after word " + std::to_string(words + 1);
            return report;
        }
    }
}

}  // namespace gametest
