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
#include "app/data/progress_record.h"
#include "app/flow/transitions.h"
#include "app/game/game_manager.h"
#include "app/game/game_registry.h"
#include "app/games/rhyming/rhyme_round.h"
#include "tests/games/game_player.h"
#include "tests/support/demo_data.h"
#include "tests/support/test_runtime.h"

namespace gametest {
namespace {

using rt::testing::demoInstall;

const std::set<std::string> kGames = {"Rhyming_Cat", "Rhyming_DogBoat", "Rhyming_Monkeystones",
                                      "Rhyming_Bubbles", "Rhyming_BearUnderwater"};

struct Entry {
    std::string set;
    int index;
    std::string game, bundle;
};

std::vector<Entry> entriesOfTheseGames() {
    std::ifstream in(demoInstall() / JsonDatabase::kFile);
    const auto data = nlohmann::json::parse(in, nullptr, false);
    std::vector<Entry> found;
    if (!data.is_object()) return found;
    for (const auto& [set, entries] : data.items()) {
        if (!entries.is_array()) continue;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // A chain plays from its last name, on that game's bundle.
            const std::string names = entries[i].value("GameName", "");
            const std::string game = names.substr(names.rfind(',') + 1);
            if (kGames.count(game))
                found.push_back({set, static_cast<int>(i), game, entries[i].value("SWFName", "")});
        }
    }
    return found;
}

// Every entry of the demo path data that names one of these games, on its own bundle and voices.
TEST(RhymeDemo, EveryEntryOfTheseGamesPlaysToGameOverWithItsVoices) {
    if (!std::filesystem::exists(demoInstall() / "Brimwick_Data/GameSWFs/Set_1/Rhyming_Cat.bwb"))
        GTEST_SKIP() << "no demo game bundles in " << demoInstall();
    const auto entries = entriesOfTheseGames();
    ASSERT_FALSE(entries.empty());
    std::set<std::string> games;
    for (const auto& e : entries) {
        SCOPED_TRACE(e.set + "[" + std::to_string(e.index) + "] " + e.game + " " + e.bundle);
        games.insert(e.game);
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
        ASSERT_TRUE(game);
        auto words = db.getWords(e.index);
        auto home = rt::Clip::create(), next = rt::Clip::create();
        t.runtime.log.clear();
        game->setHome(bundle->root(), home, next, db.getAlphabet(e.index), words, db.getGameType(e.index));
        t.runtime.stage->dispatchEvent(Transitions::Transition_Over);

        TestApp app{t.runtime, t.driver, ctx};
        const PlayReport report = playToGameOver(app, *game);
        EXPECT_TRUE(report.gameOver) << report.failure;
        EXPECT_EQ(report.rounds, 3);
        EXPECT_EQ(report.wrong, 1);
        for (const auto& line : t.runtime.log.lines()) {
            EXPECT_EQ(line.find("Rhyming game"), std::string::npos) << line;
            EXPECT_EQ(line.find("Sound Not Found"), std::string::npos) << line;
            EXPECT_EQ(line.find("Uncaught"), std::string::npos) << line;
        }
        game->removeAllStuff();
    }
    EXPECT_EQ(games, kGames);
}

// The rhyming star of the first set as the game manager runs it: bundle, buttons, start, "GameOver",
// the finished index stored, and the game torn down by the transition that leaves it.
TEST(RhymeDemo, TheCatOfTheFirstSetRunsUnderTheGameManager) {
    if (!std::filesystem::exists(demoInstall() / "Brimwick_Data/GameSWFs/Set_1/Rhyming_Cat.bwb"))
        GTEST_SKIP() << "no demo game bundles in " << demoInstall();
    rt::testing::TestRuntime t(demoInstall());
    AppContext ctx(t.runtime);
    Helper::setStageDimensions(*t.runtime.stage);
    t.runtime.stage->setFrameRate(24);
    AppData::CurrentSet = "Set_1";
    for (int i = 0; i < 100 && !ctx.jsonDatabase().loaded(); ++i) t.frames(1);
    int index = -1;
    for (int i = 0; i < 20 && index < 0; ++i)
        if (ctx.jsonDatabase().getGameName(i) == "Rhyming_Cat") index = i;
    ASSERT_GE(index, 0);

    auto& manager = ctx.gameManager();
    manager.playGame(index, rt::Clip::create());
    t.frames(10);
    t.runtime.stage->dispatchEvent(Transitions::Transition_Over);
    ASSERT_TRUE(manager.currentGame());
    ASSERT_TRUE(manager.currentGame()->started());
    ASSERT_TRUE(manager.nextButton());
    EXPECT_TRUE(manager.nextButton()->visible());

    TestApp app{t.runtime, t.driver, ctx};
    const PlayReport report = playToGameOver(app);
    EXPECT_TRUE(report.gameOver) << report.failure;
    EXPECT_EQ(report.rounds, 3);
    auto record = t.runtime.store.get(ProgressRecord::kRecord);
    ASSERT_TRUE(record && record->contains("Set_1"));
    EXPECT_EQ((*record)["Set_1"].value("CurrentPoint", -1), index);
    for (int i = 0; i < 24 * 30 && manager.currentGame(); ++i) t.frames(1);
    EXPECT_FALSE(manager.currentGame());
    EXPECT_FALSE(t.runtime.log.contains("Uncaught"));
    EXPECT_FALSE(t.runtime.log.contains("Rhyming game"));
}

TEST(RhymeDemo, TheEffectsOfTheseGamesExist) {
    if (!std::filesystem::exists(demoInstall() / "Brimwick_Data/GameSWFs/Set_1/Rhyming_Cat.bwb"))
        GTEST_SKIP() << "no demo game bundles in " << demoInstall();
    for (const char* name : {"RockBreak.mp3", "BubbleBurst1.mp3"}) {
        std::string path = std::string(AppData::SFXSound) + name;
        path.erase(path.find("//"), 1);
        EXPECT_TRUE(std::filesystem::exists(demoInstall() / path)) << path;
    }
}

}  // namespace
}  // namespace gametest
