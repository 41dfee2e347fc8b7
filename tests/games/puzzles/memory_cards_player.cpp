/*
 * Plays the memory card game through to its end by tapping cards, as the player for that game
 * type. It waits for the cards to close, optionally tries one wrong pair, then taps each pair in
 * the order the game lists them and waits for it to be counted. All waits share one absolute
 * deadline, and a wait that runs out leaves its reason in the report.
 */
#include "app/games/puzzles/optional_memory_game.h"
#include "tests/games/puzzles/puzzle_players.h"

namespace gametest {

bool MemoryCardsPlayer::accepts(const BaseGame& game) {
    return dynamic_cast<const Optional_MemoryGame*>(&game);
}

PlayReport MemoryCardsPlayer::play(TestApp& app, BaseGame& base, const PlayOptions& options) {
    PlayReport report;
    auto& game = dynamic_cast<Optional_MemoryGame&>(base);
    const double deadline = app.runtime.now() + options.limitMs;
    GameWatch watch(app, base);
    auto finish = [&] { return watch.finish(report); };
    auto tapCard = [&](std::size_t i) { app.driver.tap(rt::HeadlessDriver::centreOf(*game.cards()[i])); };
    // Also true once the game has gone, so that a wait does not run on to the deadline. Callers
    // must therefore check watch.gone() before they tap.
    auto twoTakeTaps = [&](std::size_t a, std::size_t b) {
        return watch.gone() || (game.takesTaps(a) && game.takesTaps(b) && game.underTest().empty());
    };
    if (!play::waitUntil(
            app, [&] { return watch.gone() || game.closed(); }, deadline)) {
        report.failure = "the cards never closed";
        return report;
    }
    const auto& words = game.cardWords();
    auto cardOf = [&](const std::string& word) {
        for (std::size_t i = 0; i < words.size(); ++i)
            if (words[i] == word) return i;
        return words.size();
    };
    const auto pairs = game.pairs();
    for (std::size_t p = 0; p < pairs.size(); ++p) {
        const std::size_t a = cardOf(pairs[p].first), b = cardOf(pairs[p].second);
        // The wrong pair is made from the first words of pairs 0 and 1, so it needs at least two
        // pairs. It is tried before pair 0, while both cards are still in play.
        if (p == 0 && report.wrong < options.wrongInFirstRound && pairs.size() > 1) {
            const std::size_t other = cardOf(pairs[1].first);
            if (!play::waitUntil(
                    app, [&] { return twoTakeTaps(a, other); }, deadline)) {
                report.failure = "the cards never took taps";
                return report;
            }
            if (watch.gone()) return finish();
            tapCard(a);
            tapCard(other);
            ++report.wrong;
            // Cards refuse taps while a pair is under test, so the wrong one has to clear before
            // the right one is tapped.
            if (!play::waitUntil(
                    app, [&] { return watch.gone() || game.underTest().empty(); }, deadline)) {
                report.failure = "a wrong pair never turned back";
                return report;
            }
        }
        if (!play::waitUntil(
                app, [&] { return twoTakeTaps(a, b); }, deadline)) {
            report.failure = "pair " + std::to_string(p + 1) + " never took taps";
            return report;
        }
        if (watch.gone()) return finish();
        tapCard(a);
        tapCard(b);
        // Pairs are taken in order, so pair p is done when the count exceeds p: pair 0 needs a
        // count of 1.
        if (!play::waitUntil(
                app, [&] { return watch.gone() || game.pairsFound() > static_cast<int>(p); }, deadline)) {
            report.failure = "pair " + std::to_string(p + 1) + " was not taken";
            return report;
        }
        ++report.rounds;
    }
    if (!play::waitUntil(
            app, [&] { return watch.gone(); }, deadline))
        report.failure = "no GameOver";
    return finish();
}

}  // namespace gametest
