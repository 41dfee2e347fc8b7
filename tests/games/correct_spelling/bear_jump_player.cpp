/*
 * Fits the bear's climb to the shared spelling player, telling it when a tap can count, which
 * clips are the choices, what each reads and how many levels are done.
 */
#include "tests/games/correct_spelling/bear_jump_player.h"

#include "app/core/bundle_children.h"
#include "app/games/correct_spelling/correct_spelling_bear_jump.h"
#include "tests/games/correct_spelling/correct_spelling_player.h"

namespace gametest {

namespace {

bool accepts(const BaseGame& game) {
    return dynamic_cast<const CorrectSpelling_BearJump*>(&game) != nullptr;
}

PlayReport playToEnd(TestApp& app, BaseGame& base, const PlayOptions& options) {
    // Throws std::bad_cast for a game that accepts() would refuse.
    auto* g = &dynamic_cast<CorrectSpelling_BearJump&>(base);
    // A child waits for the bear to land and the level to stand still.
    auto takesTaps = [g, &app] {
        // empty() has to come before front(), which is undefined on an empty vector.
        if (g->jumping() || g->levelArr().empty() ||
            app.runtime.tweens.isTweening(g->levelArr().front().get()))
            return false;
        const auto& platforms = g->platforms();
        // One open platform is enough: with three shown and one locked by a wrong tap, two still
        // take taps.
        for (std::size_t i = 0; i < platforms.size(); ++i)
            if (platforms.enabled(i) && platforms.clips()[i]->visible()) return true;
        return false;
    };
    // The count rises at the landing, not at the tap, so a jump under way is not yet a finished
    // level.
    const SpellingChoices seen{takesTaps, [g] { return g->platforms().clips(); },
                               [](const rt::DisplayObjectPtr& c) { return bundle::textOf(c); },
                               [g] { return static_cast<std::size_t>(g->levelsClimbed()); }};
    return playSpellingChoices(app, base, seen, options);
}

}  // namespace

const Player kBearJumpPlayer{&accepts, &playToEnd};

}  // namespace gametest
