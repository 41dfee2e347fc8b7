/*
 * Runs each rhyming game in a table from opening to game over through playToGameOver and checks
 * the tallies it leaves: three rounds, one wrong tap, three victories, one game over and nothing
 * left after closing. The victory and game-over counters run on from case to case, so each case
 * compares them with values taken before its game opens.
 */
#include <gtest/gtest.h>

#include "app/core/app_context.h"
#include "app/kit/instruction_handler.h"
#include "tests/games/rhyming/rhyme_fixture.h"

namespace gametest {
namespace {

struct RhymePlayTest : RhymeFixture {};

struct PlayCase {
    const char* game;
    std::vector<std::string> groups;
};

TEST_F(RhymePlayTest, EveryGamePlaysThreeRoundsToOneGameOver) {
    const std::vector<PlayCase> cases = {
        {kCat, {"cat-mat", "cap-tap", "cot-pot"}},
        {kCat, {"Cat-Bat-hat", "dog-log", "sun-fun-run", "pig-wig"}},
        {kDogBoat, {"pig-wig", "sit-hit", "pin-win"}},
        {kMonkeystones, {"dog-log", "hot-pot", "top-mop"}},
        {kBubbles, {"bug-rug", "sun-run", "cup-pup"}},
        {kBearUnderwater, {"bed-red", "pet-net", "hen-ten"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.game) + " " + c.groups.front());
        const int victoriesBefore = victories();
        const int oversBefore = gameOvers;
        auto& g = open(c.game, artFor(c.game), c.groups);
        auto a = app();
        const PlayReport report = playToGameOver(a, g);
        EXPECT_TRUE(report.gameOver) << report.failure;
        EXPECT_EQ(report.rounds, 3);
        EXPECT_EQ(report.wrong, 1);
        EXPECT_EQ(ctx.instructionHandler().wrongCount(), 1);
        // Three more seconds run before the counts are compared, so that a second game over or a
        // late victory would show.
        ms(3000);
        EXPECT_EQ(victories() - victoriesBefore, 3);
        EXPECT_EQ(gameOvers - oversBefore, 1);
        EXPECT_TRUE(g.finished());
        EXPECT_FALSE(logged("Rhyming game")) << t.runtime.log.lines().back();
        closeGame();
        EXPECT_FALSE(anythingLeft());
    }
}

}  // namespace
}  // namespace gametest
