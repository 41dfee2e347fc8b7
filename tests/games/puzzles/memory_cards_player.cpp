/*
 * Plays the memory cards through a Session: it waits for the cards to close, may turn one
 * mismatched pair, then taps the pairs in the order the game lists them. Before each two taps
 * turn() checks that the game is still there, and after them a wait lets the game settle the pair.
 */
#include "app/games/puzzles/optional_memory_game.h"
#include "tests/games/play_session.h"
#include "tests/games/puzzles/puzzle_players.h"

namespace gametest {

namespace {

using play::Session;

PlayReport playToEnd(Session& s, Optional_MemoryGame& game, const PlayOptions& options) {
    TestApp& app = s.app;
    PlayReport report;
    auto tapCard = [&](std::size_t i) { app.driver.tap(rt::HeadlessDriver::centreOf(*game.cards()[i])); };
    // Both cards must take taps and no earlier cards may still be under test, or the second tap
    // could meet a game still busy.
    auto twoTakeTaps = [&](std::size_t a, std::size_t b) {
        return [&game, a, b] { return game.takesTaps(a) && game.takesTaps(b) && game.underTest().empty(); };
    };
    if (!s.wait(
            report, [&] { return game.closed(); }, "the cards never closed"))
        return report;
    const auto& words = game.cardWords();
    auto cardOf = [&](const std::string& word) {
        for (std::size_t i = 0; i < words.size(); ++i)
            if (words[i] == word) return i;
        return words.size();
    };
    const auto pairs = game.pairs();
    for (std::size_t p = 0; p < pairs.size(); ++p) {
        const std::size_t a = cardOf(pairs[p].first), b = cardOf(pairs[p].second);
        // The mismatch joins the first words of pairs 0 and 1, so it needs two pairs.
        if (p == 0 && report.wrong < options.wrongInFirstRound && pairs.size() > 1) {
            const std::size_t other = cardOf(pairs[1].first);
            if (!s.turn(report, twoTakeTaps(a, other), "the cards never took taps")) return report;
            tapCard(a);
            tapCard(other);
            ++report.wrong;
            if (!s.wait(
                    report, [&] { return game.underTest().empty(); }, "a wrong pair never turned back"))
                return report;
        }
        if (!s.turn(report, twoTakeTaps(a, b), "pair " + std::to_string(p + 1) + " never took taps"))
            return report;
        tapCard(a);
        tapCard(b);
        // pairsFound() counts from one and p from zero: after the first pair, p = 0, it must reach
        // 1.
        if (!s.wait(
                report, [&] { return game.pairsFound() > static_cast<int>(p); },
                "pair " + std::to_string(p + 1) + " was not taken"))
            return report;
        ++report.rounds;
    }
    return s.waitForEnd(report);
}

}  // namespace

const Player kMemoryCardsPlayer = play::playerOf<Optional_MemoryGame, &playToEnd>();

}  // namespace gametest
