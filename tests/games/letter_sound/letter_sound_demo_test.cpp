#include <gtest/gtest.h>

#include "app/game/game_manager.h"
#include "app/games/letter_sound/missing_push_the_crate.h"
#include "app/games/letter_sound/register.h"
#include "tests/games/demo_entries.h"
#include "tests/games/family_demo.h"
#include "tests/games/game_player.h"
#include "tests/support/demo_data.h"

namespace gametest {
namespace {

using rt::testing::demoInstall;

// Every entry of the demo path data that names one of these games, on its own bundle and voices.
TEST(LetterSoundDemo, EveryEntryOfTheseGamesPlaysToGameOverWithItsVoices) {
    // The fishing game plays three rounds whatever its words; the others a round a word.
    auto rounds = [](const DemoEntry& e, const DemoApp& d) {
        return e.game == "Missing_Fishing" ? 3 : roundPerWord(e, d);
    };
    playEveryEntry({.bundle = "Set_1/Missing_Fishing.bwb",
                    .games = letterSoundGameNames(),
                    .passOverUnbuilt = true,
                    .rounds = rounds,
                    .quietLog = {" game: ", "Sound Not Found", "Uncaught"}});
}

// The chain of the crate and the fishing game as the game manager runs it: the fishing game first, then
// the crate from the set's own folder.
TEST(LetterSoundDemo, TheChainOfFishingAndCratePlaysThroughUnderTheGameManager) {
    if (!demoBundleBuilt("Set_5/Missing_PushTheCrate.bwb"))
        GTEST_SKIP() << "no demo game bundles in " << demoInstall();
    DemoApp d("Set_5");
    const int index = d.entryNamed("Missing_PushTheCrate,Missing_Fishing");
    ASSERT_GE(index, 0);

    auto& manager = d.ctx.gameManager();
    ASSERT_TRUE(d.startUnderManager(index));
    PlayReport report = d.play();
    EXPECT_TRUE(report.gameOver) << report.failure;
    EXPECT_EQ(report.rounds, 3);

    auto crateStarted = [&] {
        auto* game = manager.currentGame();
        return game && game->started() && dynamic_cast<Missing_PushTheCrate*>(game);
    };
    for (int i = 0; i < 24 * 60 && !crateStarted(); ++i) d.t.frames(1);
    ASSERT_TRUE(crateStarted());
    report = d.play();
    EXPECT_TRUE(report.gameOver) << report.failure;
    EXPECT_EQ(report.rounds, 3);
    EXPECT_FALSE(d.t.runtime.log.contains("Uncaught"));
    EXPECT_FALSE(d.t.runtime.log.contains(" game: "));
}

}  // namespace
}  // namespace gametest
