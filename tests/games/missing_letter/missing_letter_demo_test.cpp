#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/data/json_database.h"
#include "app/game/game_manager.h"
#include "app/game/game_registry.h"
#include "app/games/missing_letter/register.h"
#include "tests/games/demo_entries.h"
#include "tests/games/family_demo.h"
#include "tests/games/game_player.h"
#include "tests/support/demo_data.h"

namespace gametest {
namespace {

using rt::testing::demoInstall;

const std::set<std::string> kGames = missingLetterGameNames();

// Every entry of the demo path data that names one of these games, on its own bundle and voices.
TEST(MissingLetterDemo, EveryEntryOfTheseGamesPlaysToGameOverWithItsVoices) {
    // Several bundles of different art serve each game.
    playEveryEntry({.bundle = "Set_1/Missing_Bottles.bwb",
                    .games = kGames,
                    .rounds = roundPerWord,
                    .quietLog = {"Missing-letter game", "Sound Not Found", "Uncaught"},
                    .everyGame = false,
                    .minBundles = 4});
}

// The first star of the first set as the game manager runs it: bundle, buttons, start, "GameOver",
// progress, and the game torn down by the transition that leaves it.
TEST(MissingLetterDemo, TheFirstGameOfTheFirstSetRunsUnderTheGameManager) {
    if (!demoBundleBuilt("Set_1/Missing_Bottles.bwb"))
        GTEST_SKIP() << "no demo game bundles in " << demoInstall();
    DemoApp d("Set_1");
    ASSERT_EQ(d.ctx.jsonDatabase().getGameName(0), "Missing_BottlesAndFlowersAndPineapples");
    playUnderManager(d, "Set_1", 0, "Missing-letter game");
}

}  // namespace
}  // namespace gametest
