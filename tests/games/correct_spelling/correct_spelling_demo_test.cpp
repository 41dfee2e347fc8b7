#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/data/json_database.h"
#include "app/game/game_manager.h"
#include "app/game/game_registry.h"
#include "app/games/correct_spelling/register.h"
#include "tests/games/demo_entries.h"
#include "tests/games/game_player.h"
#include "tests/support/demo_data.h"

namespace gametest {
namespace {

using rt::testing::demoInstall;

const std::set<std::string> kGames = correctSpellingGameNames();

TEST(CorrectSpellingDemo, EveryEntryOfTheseGamesPlaysToGameOverWithItsVoices) {
    if (!demoBundleBuilt("Set_1/CorrectSpelling_Panda.bwb"))
        GTEST_SKIP() << "no demo game bundles in " << demoInstall();
    const auto entries = demoEntries(kGames, DemoChains::Every);
    std::set<std::string> games;
    for (const auto& e : entries) {
        SCOPED_TRACE(e.trace());
        games.insert(e.game);
        DemoApp d(e.set);
        ASSERT_TRUE(d.loaded());

        auto game = d.openEntry(e);
        ASSERT_TRUE(game);

        const PlayReport report = d.play(*game);
        EXPECT_TRUE(report.gameOver) << report.failure;
        EXPECT_EQ(report.rounds, 3);
        EXPECT_EQ(report.wrong, 1);
        d.expectLogWithout({"game:", "Sound Not Found", "Uncaught", "unknown label"});
        game->removeAllStuff();
    }
    EXPECT_EQ(games, kGames);
}

// Each game's first entry as the game manager runs it: "GameOver", progress, and the game torn down by
// the transition that leaves it.
TEST(CorrectSpellingDemo, TheirEntriesRunUnderTheGameManager) {
    if (!demoBundleBuilt("Set_1/CorrectSpelling_Panda.bwb"))
        GTEST_SKIP() << "no demo game bundles in " << demoInstall();
    std::set<std::string> played;
    for (const auto& e : demoEntries(kGames, DemoChains::Every)) {
        if (played.count(e.game) || e.bundle.rfind(GameManager::kFirstGameFolder, 0) != 0) continue;
        played.insert(e.game);
        SCOPED_TRACE(e.set + "[" + std::to_string(e.index) + "] " + e.game);
        DemoApp d(e.set);
        if (d.ctx.jsonDatabase().getGameName(e.index) != e.game) continue;  // a chain

        ASSERT_TRUE(d.startUnderManager(e.index));
        const PlayReport report = d.play();
        EXPECT_TRUE(report.gameOver) << report.failure;
        EXPECT_EQ(report.rounds, 3);
        EXPECT_EQ(d.currentPoint(e.set), e.index);
        EXPECT_TRUE(d.waitForManagerToLeave());
        EXPECT_FALSE(d.t.runtime.log.contains("Uncaught"));
        EXPECT_FALSE(d.t.runtime.log.contains("game:"));
    }
    EXPECT_EQ(played, kGames);
}

}  // namespace
}  // namespace gametest
