#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "app/core/app_context.h"
#include "app/core/app_data.h"
#include "app/core/asset_loader.h"
#include "app/core/file_path.h"
#include "app/core/helper.h"
#include "app/data/json_database.h"
#include "app/flow/transitions.h"
#include "app/game/game_manager.h"
#include "app/game/game_registry.h"
#include "tests/games/game_player.h"
#include "tests/support/demo_data.h"
#include "tests/support/test_runtime.h"

namespace gametest {
namespace {

using rt::testing::demoInstall;

struct Entry {
    std::string set;
    int index;
    std::string game;
};

const std::set<std::string> kGames = {"Sightword_AppleBasket", "Sightword_TreasureBox",
                                      "Sightwords_WhackaMole"};

std::vector<Entry> entriesOfTheseGames() {
    std::ifstream in(demoInstall() / JsonDatabase::kFile);
    const auto data = nlohmann::json::parse(in, nullptr, false);
    std::vector<Entry> found;
    if (!data.is_object()) return found;
    for (const auto& [set, entries] : data.items()) {
        if (!entries.is_array()) continue;
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (kGames.count(entries[i].value("GameName", "")))
                found.push_back({set, static_cast<int>(i), entries[i].value("GameName", "")});
    }
    return found;
}

// Every entry of the demo path data that names one of these games, on its own bundle and voices,
// from its path entry through the game manager to the path moving on.
TEST(SightWordsDemo, EveryEntryOfTheseGamesPlaysToGameOverWithItsVoices) {
    if (!std::filesystem::exists(demoInstall() / "Brimwick_Data/GameSWFs/Set_1/Sightwords_WhackaMole.bwb"))
        GTEST_SKIP() << "no demo game bundles in " << demoInstall();
    const auto entries = entriesOfTheseGames();
    ASSERT_FALSE(entries.empty());
    std::set<std::string> games;
    for (const auto& e : entries) {
        SCOPED_TRACE(e.set + "[" + std::to_string(e.index) + "] " + e.game);
        games.insert(e.game);
        rt::testing::TestRuntime t(demoInstall());
        AppContext ctx(t.runtime);
        Helper::setStageDimensions(*t.runtime.stage);
        t.runtime.stage->setFrameRate(24);
        AppData::CurrentSet = e.set;
        for (int i = 0; i < 100 && !ctx.jsonDatabase().loaded(); ++i) t.frames(1);
        ASSERT_TRUE(ctx.jsonDatabase().loaded());

        auto& manager = ctx.gameManager();
        manager.playGame(e.index, rt::Clip::create());
        t.frames(10);
        t.runtime.log.clear();
        t.runtime.stage->dispatchEvent(Transitions::Transition_Over);
        t.runtime.stage->dispatchEvent(Transitions::Transition_Over);
        ASSERT_TRUE(manager.currentGame());
        ASSERT_TRUE(manager.currentGame()->started());

        TestApp app{t.runtime, t.driver, ctx};
        const PlayReport report = playToGameOver(app);
        EXPECT_TRUE(report.gameOver) << report.failure;
        EXPECT_EQ(report.rounds, 3);
        EXPECT_EQ(report.wrong, 1);
        for (const auto& line : t.runtime.log.lines()) {
            EXPECT_EQ(line.find(" game: "), std::string::npos) << line;
            EXPECT_EQ(line.find("Sound Not Found"), std::string::npos) << line;
            EXPECT_EQ(line.find("Uncaught"), std::string::npos) << line;
        }
        // The manager leaves the game by the entry's character transition.
        for (int i = 0; i < 24 * 30 && manager.currentGame(); ++i) t.frames(1);
        EXPECT_FALSE(manager.currentGame());
    }
    EXPECT_EQ(games, kGames);
}

}  // namespace
}  // namespace gametest
