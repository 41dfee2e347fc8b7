#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/game/game_manager.h"
#include "app/games/sight_words/register.h"
#include "app/screens/transitions.h"
#include "tests/games/demo_entries.h"
#include "tests/games/game_player.h"
#include "tests/support/demo_data.h"

namespace gametest {
namespace {

using rt::testing::demoInstall;

const std::set<std::string> kGames = sightWordsGameNames();

// Every entry of the demo path data that names one of these games, on its own bundle and voices,
// from its path entry through the game manager to the path moving on.
TEST(SightWordsDemo, EveryEntryOfTheseGamesPlaysToGameOverWithItsVoices) {
    if (!demoBundleBuilt("Set_1/Sightwords_WhackaMole.bwb"))
        GTEST_SKIP() << "no demo game bundles in " << demoInstall();
    const auto entries = demoEntries(kGames);
    ASSERT_FALSE(entries.empty());
    std::set<std::string> games;
    for (const auto& e : entries) {
        SCOPED_TRACE(e.set + "[" + std::to_string(e.index) + "] " + e.game);
        games.insert(e.game);
        DemoApp d(e.set);
        ASSERT_TRUE(d.loaded());

        auto& manager = d.ctx.gameManager();
        manager.playGame(e.index, rt::Clip::create());
        d.t.frames(10);
        d.t.runtime.log.clear();
        d.t.runtime.stage->dispatchEvent(Transitions::Transition_Over);
        d.t.runtime.stage->dispatchEvent(Transitions::Transition_Over);
        ASSERT_TRUE(d.managerGameStarted());

        const PlayReport report = d.play();
        EXPECT_TRUE(report.gameOver) << report.failure;
        EXPECT_EQ(report.rounds, 3);
        EXPECT_EQ(report.wrong, 1);
        d.expectLogWithout({" game: ", "Sound Not Found", "Uncaught"});
        // The manager leaves the game by the entry's character transition.
        EXPECT_TRUE(d.waitForManagerToLeave());
    }
    EXPECT_EQ(games, kGames);
}

}  // namespace
}  // namespace gametest
