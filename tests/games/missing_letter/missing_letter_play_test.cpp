/*
 * Plays whole games through the automatic player and compares rounds, wrong drops, victories and
 * game-over events with the number of words. The cases share one fixture and run one after
 * another, each on its own art.
 */
#include <gtest/gtest.h>

#include "app/core/app_context.h"
#include "app/kit/instruction_handler.h"
#include "tests/games/missing_letter/missing_letter_fixture.h"
#include "tests/games/missing_letter/missing_letter_player.h"

namespace gametest {
namespace {

// `cells` names the letter voices to write, in lower case and with a digraph as one entry: the
// target "SH" needs "sh".
struct PlayCase {
    const char* game;
    GameArt art;
    std::string letter, type;
    std::vector<std::string> words, cells;
};

struct MissingLetterPlayTest : MissingLetterFixture {};

TEST_F(MissingLetterPlayTest, NWordsGiveNVictoriesAndOneGameOver) {
    GameArt water = bottlesArt();
    water.parts = {"water", "water", "water"};
    GameArt extra = bottlesArt();
    extra.parts = {"extra", "extra", "extra"};
    const std::vector<PlayCase> cases = {
        {kBottles, bottlesArt(), "c", "begin", {"cat", "cap", "can"}, {"c", "a", "t", "p", "n"}},
        {kBottles, water, "SH", "begin", {"ship", "shop"}, {"sh", "i", "o", "p"}},
        {kBottles,
         extra,
         "ck",
         "end",
         {"duck", "sock", "kick", "back"},
         {"d", "u", "s", "o", "k", "i", "b", "a", "ck"}},
        {kCaterpillar, caterpillarArt(), "m", "begin", {"mat", "map", "man"}, {"m", "a", "t", "p", "n"}},
        {kCaterpillar, caterpillarArt(5), "d", "end", {"dad"}, {"d", "a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.game) + " " + c.words.front());
        writeVoices(c.words, c.cells);
        // Both counters run on from case to case, so only the difference belongs to this game.
        const int victoriesBefore = victories();
        const int oversBefore = gameOvers;
        auto& g = open(c.game, c.art, c.letter, c.words, c.type);
        auto a = app();
        const PlayReport report = playToGameOver(a, g);
        EXPECT_TRUE(report.gameOver) << report.failure;
        EXPECT_EQ(report.rounds, static_cast<int>(c.words.size()));
        EXPECT_EQ(report.wrong, 1);
        // The context is shared by the cases, so a count of 1 each time also shows that it starts
        // afresh with each game.
        EXPECT_EQ(ctx.instructionHandler().wrongCount(), 1);
        // Leaves time for a surplus victory or a second game-over event to arrive and be counted.
        ms(3000);
        EXPECT_EQ(victories() - victoriesBefore, static_cast<int>(c.words.size()));
        EXPECT_EQ(gameOvers - oversBefore, 1);
        EXPECT_TRUE(g.finished());
        closeGame();
    }
}

}  // namespace
}  // namespace gametest
