#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "app/core/app_data.h"
#include "app/data/json_database.h"
#include "app/game/game_manager.h"
#include "app/game/game_registry.h"
#include "app/games/rhyming/register.h"
#include "tests/games/demo_entries.h"
#include "tests/games/game_player.h"
#include "tests/support/demo_data.h"

namespace gametest {
namespace {

using rt::testing::demoInstall;

const std::set<std::string> kGames = rhymingGameNames();

// Every entry of the demo path data that names one of these games, on its own bundle and voices.
TEST(RhymeDemo, EveryEntryOfTheseGamesPlaysToGameOverWithItsVoices) {
    if (!demoBundleBuilt("Set_1/Rhyming_Cat.bwb"))
        GTEST_SKIP() << "no demo game bundles in " << demoInstall();
    const auto entries = demoEntries(kGames, DemoChains::Last);
    ASSERT_FALSE(entries.empty());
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
        d.expectLogWithout({"Rhyming game", "Sound Not Found", "Uncaught"});
        game->removeAllStuff();
    }
    EXPECT_EQ(games, kGames);
}

// The rhyming star of the first set as the game manager runs it: bundle, buttons, start, "GameOver",
// the finished index stored, and the game torn down by the transition that leaves it.
TEST(RhymeDemo, TheCatOfTheFirstSetRunsUnderTheGameManager) {
    if (!demoBundleBuilt("Set_1/Rhyming_Cat.bwb"))
        GTEST_SKIP() << "no demo game bundles in " << demoInstall();
    DemoApp d("Set_1");
    int index = -1;
    for (int i = 0; i < 20 && index < 0; ++i)
        if (d.ctx.jsonDatabase().getGameName(i) == "Rhyming_Cat") index = i;
    ASSERT_GE(index, 0);

    auto& manager = d.ctx.gameManager();
    ASSERT_TRUE(d.startUnderManager(index));
    ASSERT_TRUE(manager.nextButton());
    EXPECT_TRUE(manager.nextButton()->visible());

    const PlayReport report = d.play();
    EXPECT_TRUE(report.gameOver) << report.failure;
    EXPECT_EQ(report.rounds, 3);
    EXPECT_EQ(d.currentPoint("Set_1"), index);
    EXPECT_TRUE(d.waitForManagerToLeave());
    EXPECT_FALSE(d.t.runtime.log.contains("Uncaught"));
    EXPECT_FALSE(d.t.runtime.log.contains("Rhyming game"));
}

TEST(RhymeDemo, TheEffectsOfTheseGamesExist) {
    if (!demoBundleBuilt("Set_1/Rhyming_Cat.bwb"))
        GTEST_SKIP() << "no demo game bundles in " << demoInstall();
    for (const char* name : {"RockBreak.mp3", "BubbleBurst1.mp3"}) {
        std::string path = std::string(AppData::SFXSound) + name;
        path.erase(path.find("//"), 1);
        EXPECT_TRUE(std::filesystem::exists(demoInstall() / path)) << path;
    }
}

}  // namespace
}  // namespace gametest
