/*
 * Plays the correct-spelling games on demo bundles in two ways: playEveryEntry is handed the whole
 * game set at once, then a loop runs one entry per game under the game manager. Both tests draw on
 * kGames, so the loop can end by comparing the names it met with that same set.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/data/json_database.h"
#include "app/game/game_manager.h"
#include "app/game/game_registry.h"
#include "app/games/correct_spelling/register.h"
#include "tests/games/demo_entries.h"
#include "tests/games/family_demo.h"
#include "tests/games/game_player.h"
#include "tests/support/demo_data.h"

namespace gametest {
namespace {

using rt::testing::demoInstall;

const std::set<std::string> kGames = correctSpellingGameNames();

TEST(CorrectSpellingDemo, EveryEntryOfTheseGamesPlaysToGameOverWithItsVoices) {
    playEveryEntry({.bundle = "Set_1/CorrectSpelling_Panda.bwb",
                    .games = kGames,
                    .chains = DemoChains::Every,
                    .rounds = threeRounds,
                    .quietLog = {"game:", "Sound Not Found", "Uncaught", "unknown label"}});
}

// Each game's first entry as the game manager runs it: "GameOver", progress, and the game torn down by
// the transition that leaves it.
TEST(CorrectSpellingDemo, TheirEntriesRunUnderTheGameManager) {
    if (!demoBundleBuilt("Set_1/CorrectSpelling_Panda.bwb"))
        GTEST_SKIP() << "no demo game bundles in " << demoInstall();
    std::set<std::string> played;
    for (const auto& e : demoEntries(kGames, DemoChains::Every)) {
        // rfind with position 0 can match only at the start of the string, so this is a prefix
        // test on the bundle path.
        if (played.count(e.game) || e.bundle.rfind(GameManager::kFirstGameFolder, 0) != 0) continue;
        played.insert(e.game);
        SCOPED_TRACE(e.trace());
        DemoApp d(e.set);
        if (d.ctx.jsonDatabase().getGameName(e.index) != e.game) continue;  // a chain

        playUnderManager(d, e.set, e.index, "game:", /*nextShown=*/false);
        // A fatal assertion returns only from the helper it fails in, so the loop has to stop
        // itself.
        if (::testing::Test::HasFatalFailure()) return;
    }
    EXPECT_EQ(played, kGames);
}

}  // namespace
}  // namespace gametest
