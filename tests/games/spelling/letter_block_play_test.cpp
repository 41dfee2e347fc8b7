/*
 * Lets the automatic player finish both letter-block games and compares its report with what the
 * game and its instruction handler counted.
 */
#include <gtest/gtest.h>

#include "app/core/app_context.h"
#include "app/kit/instruction_handler.h"
#include "tests/games/spelling/letter_block_player.h"
#include "tests/games/spelling/spelling_fixture.h"

namespace gametest {
namespace {

struct LetterBlockPlayTest : SpellingFixture {};

TEST_F(LetterBlockPlayTest, ThePlayerPlaysBothGamesToGameOverWithOneWrongAnswer) {
    struct Case {
        const char* game;
        BlockArt art;
        std::vector<std::string> words;
    };
    const std::vector<Case> cases = {
        {kBearcar, bearcarArt(true), {"pig", "sit", "lid"}},
        {kBearcar, bearcarArt(false), {"tent", "elephant"}},
        {kCupcake, cupcakeArt(), {"cat", "map", "sat"}},
        {kCupcake, cupcakeArt(), {"bell"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.game) + " " + c.words.front());
        writeVoices(c.words);
        const int oversBefore = gameOvers;
        auto& g = open(c.game, c.art, c.words);
        EXPECT_TRUE(hasPlayer(g));
        auto a = app();
        const PlayReport report = playToGameOver(a, g);
        EXPECT_TRUE(report.gameOver) << report.failure;
        // A round is one pass and each word has two, so three words give 6 rounds and one word
        // gives 2.
        EXPECT_EQ(report.rounds, 2 * static_cast<int>(c.words.size()));
        EXPECT_EQ(report.wrong, 1);
        // The player's own count of wrong drops has to agree with the game's, which shows that the
        // drop was really judged.
        EXPECT_EQ(ctx.instructionHandler().wrongCount(), 1);
        // Three further seconds would bring a second game over to light.
        ms(3000);
        EXPECT_EQ(gameOvers - oversBefore, 1);
        closeGame();
    }
}

}  // namespace
}  // namespace gametest
