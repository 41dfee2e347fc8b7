#include <gtest/gtest.h>

#include <filesystem>

#include "app/core/app_data.h"
#include "app/games/rhyming/register.h"
#include "tests/games/demo_entries.h"
#include "tests/games/family_demo.h"
#include "tests/support/demo_data.h"

namespace gametest {
namespace {

using rt::testing::demoInstall;

// Every entry of the demo path data that names one of these games, on its own bundle and voices.
TEST(RhymeDemo, EveryEntryOfTheseGamesPlaysToGameOverWithItsVoices) {
    playEveryEntry({.bundle = "Set_1/Rhyming_Cat.bwb",
                    .games = rhymingGameNames(),
                    .chains = DemoChains::Last,
                    .rounds = threeRounds,
                    .quietLog = {"Rhyming game", "Sound Not Found", "Uncaught"}});
}

// The rhyming star of the first set as the game manager runs it: bundle, buttons, start, "GameOver",
// the finished index stored, and the game torn down by the transition that leaves it.
TEST(RhymeDemo, TheCatOfTheFirstSetRunsUnderTheGameManager) {
    if (!demoBundleBuilt("Set_1/Rhyming_Cat.bwb"))
        GTEST_SKIP() << "no demo game bundles in " << demoInstall();
    DemoApp d("Set_1");
    const int index = d.entryNamed("Rhyming_Cat");
    ASSERT_GE(index, 0);
    playUnderManager(d, "Set_1", index, "Rhyming game");
}

TEST(RhymeDemo, TheEffectsOfTheseGamesExist) {
    if (!demoBundleBuilt("Set_1/Rhyming_Cat.bwb"))
        GTEST_SKIP() << "no demo game bundles in " << demoInstall();
    for (const char* name : {"RockBreak.mp3", "BubbleBurst1.mp3"}) {
        std::string path = std::string(AppData::SFXSound) + name;
        // Drops one slash of the first double slash. The joined path must contain one, since erase
        // throws std::out_of_range when find returns npos.
        path.erase(path.find("//"), 1);
        EXPECT_TRUE(std::filesystem::exists(demoInstall() / path)) << path;
    }
}

}  // namespace
}  // namespace gametest
