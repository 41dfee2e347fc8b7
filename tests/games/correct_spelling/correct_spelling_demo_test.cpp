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
#include "tests/games/game_player.h"
#include "tests/support/demo_data.h"
#include "tests/support/test_runtime.h"

namespace gametest {
namespace {

using rt::testing::demoInstall;

const std::set<std::string> kGames = {"CorrectSpelling_Panda",        "CorrectSpelling_FoxCatapult",
                                      "CorrectSpelling_CatMotorboat", "CorrectSpelling_Plane",
                                      "Sightwords_FoxJump",           "CorrectSpelling_BearJump"};

struct Entry {
    std::string set;
    int index;
    std::string game, bundle;  // the bundle under GameSWFs/
};

// Every entry that plays one of these games: on its own, or as a later game of a chain, which the
// app loads from the set's own folder.
std::vector<Entry> entriesOfTheseGames() {
    std::ifstream in(demoInstall() / JsonDatabase::kFile);
    const auto data = nlohmann::json::parse(in, nullptr, false);
    std::vector<Entry> found;
    if (!data.is_object()) return found;
    for (const auto& [set, entries] : data.items()) {
        if (!entries.is_array()) continue;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::string name = entries[i].value("GameName", "");
            std::vector<std::string> chain;
            for (std::size_t from = 0, comma; from <= name.size(); from = comma + 1) {
                comma = name.find(',', from);
                if (comma == std::string::npos) comma = name.size();
                chain.push_back(name.substr(from, comma - from));
            }
            for (std::size_t k = 0; k < chain.size(); ++k) {
                if (!kGames.count(chain[k])) continue;
                std::string bundle;
                if (chain.size() == 1)
                    bundle = "Set_1/" + entries[i].value("SWFName", "");
                else
                    bundle = (k + 1 == chain.size() ? std::string("Set_1") : set) + "/" + chain[k] + ".bwb";
                found.push_back({set, static_cast<int>(i), chain[k], bundle});
            }
        }
    }
    return found;
}

TEST(CorrectSpellingDemo, EveryEntryOfTheseGamesPlaysToGameOverWithItsVoices) {
    if (!std::filesystem::exists(demoInstall() / "Brimwick_Data/GameSWFs/Set_1/CorrectSpelling_Panda.bwb"))
        GTEST_SKIP() << "no demo game bundles in " << demoInstall();
    const auto entries = entriesOfTheseGames();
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
        ASSERT_TRUE(loader.load(FilePath::getFilePath(t.runtime.files, "Brimwick_Data/GameSWFs/" + e.bundle),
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
            EXPECT_EQ(line.find("game:"), std::string::npos) << line;
            EXPECT_EQ(line.find("Sound Not Found"), std::string::npos) << line;
            EXPECT_EQ(line.find("Uncaught"), std::string::npos) << line;
            EXPECT_EQ(line.find("unknown label"), std::string::npos) << line;
        }
        game->removeAllStuff();
    }
    EXPECT_EQ(games, kGames);
}

// Each game's first entry as the game manager runs it: "GameOver", progress, and the game torn down by
// the transition that leaves it.
TEST(CorrectSpellingDemo, TheirEntriesRunUnderTheGameManager) {
    if (!std::filesystem::exists(demoInstall() / "Brimwick_Data/GameSWFs/Set_1/CorrectSpelling_Panda.bwb"))
        GTEST_SKIP() << "no demo game bundles in " << demoInstall();
    std::set<std::string> played;
    for (const auto& e : entriesOfTheseGames()) {
        if (played.count(e.game) || e.bundle.rfind("Set_1/", 0) != 0) continue;
        played.insert(e.game);
        SCOPED_TRACE(e.set + "[" + std::to_string(e.index) + "] " + e.game);
        rt::testing::TestRuntime t(demoInstall());
        AppContext ctx(t.runtime);
        Helper::setStageDimensions(*t.runtime.stage);
        t.runtime.stage->setFrameRate(24);
        AppData::CurrentSet = e.set;
        for (int i = 0; i < 100 && !ctx.jsonDatabase().loaded(); ++i) t.frames(1);
        if (ctx.jsonDatabase().getGameName(e.index) != e.game) continue;  // a chain

        auto& manager = ctx.gameManager();
        manager.playGame(e.index, rt::Clip::create());
        t.frames(10);
        t.runtime.stage->dispatchEvent(Transitions::Transition_Over);
        ASSERT_TRUE(manager.currentGame());
        ASSERT_TRUE(manager.currentGame()->started());

        TestApp app{t.runtime, t.driver, ctx};
        const PlayReport report = playToGameOver(app);
        EXPECT_TRUE(report.gameOver) << report.failure;
        EXPECT_EQ(report.rounds, 3);
        auto record = t.runtime.store.get(ProgressRecord::kRecord);
        ASSERT_TRUE(record && record->contains(e.set));
        EXPECT_EQ((*record)[e.set].value("CurrentPoint", -1), e.index);
        for (int i = 0; i < 24 * 30 && manager.currentGame(); ++i) t.frames(1);
        EXPECT_FALSE(manager.currentGame());
        EXPECT_FALSE(t.runtime.log.contains("Uncaught"));
        EXPECT_FALSE(t.runtime.log.contains("game:"));
    }
    EXPECT_EQ(played, kGames);
}

}  // namespace
}  // namespace gametest
