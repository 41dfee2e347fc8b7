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
#include "app/games/letter_sound/missing_push_the_crate.h"
#include "tests/games/game_player.h"
#include "tests/support/demo_data.h"
#include "tests/support/test_runtime.h"

namespace gametest {
namespace {

using rt::testing::demoInstall;

const std::set<std::string> kGames = {"Missing_PushTheCrate", "Missing_Fishing", "DancingMonster_add",
                                      "CatapultFun_add"};

struct Entry {
    std::string set;
    int index;
    std::string game, bundle;
};

// Single entries of these games, and chains that end with one (the chain's last name plays first).
std::vector<Entry> entriesOfTheseGames() {
    std::ifstream in(demoInstall() / JsonDatabase::kFile);
    const auto data = nlohmann::json::parse(in, nullptr, false);
    std::vector<Entry> found;
    if (!data.is_object()) return found;
    for (const auto& [set, entries] : data.items()) {
        if (!entries.is_array()) continue;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::string game = entries[i].value("GameName", "");
            if (kGames.count(game))
                found.push_back({set, static_cast<int>(i), game, entries[i].value("SWFName", "")});
        }
    }
    return found;
}

// Every entry of the demo path data that names one of these games, on its own bundle and voices.
TEST(LetterSoundDemo, EveryEntryOfTheseGamesPlaysToGameOverWithItsVoices) {
    if (!std::filesystem::exists(demoInstall() / "Brimwick_Data/GameSWFs/Set_1/Missing_Fishing.bwb"))
        GTEST_SKIP() << "no demo game bundles in " << demoInstall();
    const auto entries = entriesOfTheseGames();
    std::set<std::string> games;
    for (const auto& e : entries) {
        SCOPED_TRACE(e.set + "[" + std::to_string(e.index) + "] " + e.game + " " + e.bundle);
        rt::testing::TestRuntime t(demoInstall());
        AppContext ctx(t.runtime);
        Helper::setStageDimensions(*t.runtime.stage);
        t.runtime.stage->setFrameRate(24);
        AppData::CurrentSet = e.set;
        auto& db = ctx.jsonDatabase();
        for (int i = 0; i < 100 && !db.loaded(); ++i) t.frames(1);
        ASSERT_TRUE(db.loaded());
        ctx.gameManager().m_gameIndex = e.index;

        AssetLoader loader(t.runtime);
        rt::BundlePtr bundle;
        ASSERT_TRUE(loader.load(
            FilePath::getFilePath(t.runtime.files, std::string(GameManager::kFirstGameFolder) + e.bundle),
            [&](const rt::BundlePtr& b) { bundle = b; }));
        for (int i = 0; i < 100 && !bundle; ++i) t.frames(1);
        ASSERT_TRUE(bundle);

        auto game = ctx.gameRegistry().create(e.game, ctx);
        if (!game) continue;  // not built yet
        games.insert(e.game);
        auto words = db.getWords(e.index);
        auto home = rt::Clip::create(), next = rt::Clip::create();
        t.runtime.log.clear();
        game->setHome(bundle->root(), home, next, db.getAlphabet(e.index), words, db.getGameType(e.index));
        t.runtime.stage->dispatchEvent(Transitions::Transition_Over);

        TestApp app{t.runtime, t.driver, ctx};
        const PlayReport report = playToGameOver(app, *game);
        EXPECT_TRUE(report.gameOver) << report.failure;
        const int rounds = e.game == "Missing_Fishing" ? 3 : static_cast<int>(words.size());
        EXPECT_EQ(report.rounds, rounds);
        EXPECT_EQ(report.wrong, 1);
        for (const auto& line : t.runtime.log.lines()) {
            EXPECT_EQ(line.find(" game: "), std::string::npos) << line;
            EXPECT_EQ(line.find("Sound Not Found"), std::string::npos) << line;
            EXPECT_EQ(line.find("Uncaught"), std::string::npos) << line;
        }
        game->removeAllStuff();
    }
    EXPECT_EQ(games.size(), kGames.size());
}

// The chain of the crate and the fishing game as the game manager runs it: the fishing game first, then
// the crate from the set's own folder.
TEST(LetterSoundDemo, TheChainOfFishingAndCratePlaysThroughUnderTheGameManager) {
    if (!std::filesystem::exists(demoInstall() / "Brimwick_Data/GameSWFs/Set_5/Missing_PushTheCrate.bwb"))
        GTEST_SKIP() << "no demo game bundles in " << demoInstall();
    rt::testing::TestRuntime t(demoInstall());
    AppContext ctx(t.runtime);
    Helper::setStageDimensions(*t.runtime.stage);
    t.runtime.stage->setFrameRate(24);
    AppData::CurrentSet = "Set_5";
    auto& db = ctx.jsonDatabase();
    for (int i = 0; i < 100 && !db.loaded(); ++i) t.frames(1);
    int index = -1;
    for (int i = 0; i < 12; ++i)
        if (db.getGameName(i) == "Missing_PushTheCrate,Missing_Fishing") index = i;
    ASSERT_GE(index, 0);

    auto& manager = ctx.gameManager();
    manager.playGame(index, rt::Clip::create());
    t.frames(10);
    t.runtime.stage->dispatchEvent(Transitions::Transition_Over);
    ASSERT_TRUE(manager.currentGame());
    ASSERT_TRUE(manager.currentGame()->started());
    TestApp app{t.runtime, t.driver, ctx};
    PlayReport report = playToGameOver(app);
    EXPECT_TRUE(report.gameOver) << report.failure;
    EXPECT_EQ(report.rounds, 3);

    auto crateStarted = [&] {
        auto* game = manager.currentGame();
        return game && game->started() && dynamic_cast<Missing_PushTheCrate*>(game);
    };
    for (int i = 0; i < 24 * 60 && !crateStarted(); ++i) t.frames(1);
    ASSERT_TRUE(crateStarted());
    report = playToGameOver(app);
    EXPECT_TRUE(report.gameOver) << report.failure;
    EXPECT_EQ(report.rounds, 3);
    EXPECT_FALSE(t.runtime.log.contains("Uncaught"));
    EXPECT_FALSE(t.runtime.log.contains(" game: "));
}

}  // namespace
}  // namespace gametest
