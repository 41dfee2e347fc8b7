#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/data/json_database.h"
#include "app/games/puzzles/register.h"
#include "tests/games/demo_entries.h"
#include "tests/games/game_player.h"
#include "tests/games/puzzles/puzzle_fixture.h"
#include "tests/support/demo_data.h"

namespace gametest {
namespace {

using rt::testing::demoInstall;

const std::set<std::string> kPuzzles = puzzlesGameNames();

// Every puzzle entry of the demo path data, as the game manager runs it: from its star to "GameOver",
// the progress written, and the path moving on with the game torn down.
TEST(PuzzlesDemo, EveryPuzzleEntryPlaysFromItsStarToThePathMovingOn) {
    if (!PuzzleFixture::demoBuilt()) GTEST_SKIP() << "no demo data in " << demoInstall();
    const auto entries = demoEntries(kPuzzles);
    std::set<std::string> games;
    for (const auto& e : entries) games.insert(e.game);
    ASSERT_EQ(games, kPuzzles);
    for (const auto& e : entries) {
        SCOPED_TRACE(e.set + "[" + std::to_string(e.index) + "] " + e.game);
        DemoApp d(e.set);
        ASSERT_TRUE(d.startUnderManager(e.index));
        const auto words = d.ctx.jsonDatabase().getWords(e.index);
        const PlayReport report = d.play();
        EXPECT_TRUE(report.gameOver) << report.failure;
        EXPECT_EQ(report.wrong, 1);
        EXPECT_EQ(d.currentPoint(e.set), e.index);
        EXPECT_TRUE(d.waitForManagerToLeave());
        EXPECT_EQ(d.ctx.jsonDatabase().getWords(e.index), words);
        for (const char* bad : {"Uncaught", "Sound Not Found", "Word search", "Word connect", "Memory game"})
            EXPECT_FALSE(d.t.runtime.log.contains(bad)) << bad;
    }
}

}  // namespace
}  // namespace gametest
