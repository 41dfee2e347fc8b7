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
#include "app/kit/bundle_children.h"
#include "runtime/display/bundle.h"
#include "tests/games/game_player.h"
#include "tests/support/demo_data.h"
#include "tests/support/test_runtime.h"

namespace gametest {
namespace {

using rt::testing::demoInstall;

const std::set<std::string> kGames = {"Spell_BearcarAndPanda", "Spell_CupcakeAndWoodlogAndDogbone",
                                      "Spelling_Rocket"};

struct Entry {
    std::string set;
    int index;
    std::string game, bundle;
};

// Every game of this family named by the demo path data, alone or in a chain (whose later games load
// their bundles by the game's own name from the set's folder).
std::vector<Entry> entriesOfTheseGames() {
    std::ifstream in(demoInstall() / JsonDatabase::kFile);
    const auto data = nlohmann::json::parse(in, nullptr, false);
    std::vector<Entry> found;
    if (!data.is_object()) return found;
    for (const auto& [set, entries] : data.items()) {
        if (!entries.is_array()) continue;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::string names = entries[i].value("GameName", "");
            std::size_t from = 0;
            while (from <= names.size()) {
                const std::size_t comma = std::min(names.find(',', from), names.size());
                const std::string name = names.substr(from, comma - from);
                // The last name plays first, from the first folder; the later ones from the set's own.
                const bool first = comma == names.size();
                if (kGames.count(name))
                    found.push_back(
                        {set, static_cast<int>(i), name,
                         first ? std::string(GameManager::kFirstGameFolder) + entries[i].value("SWFName", "")
                               : "Brimwick_Data/GameSWFs/" + set + "/" + name + rt::kBundleExtension});
                from = comma + 1;
            }
        }
    }
    return found;
}

bool built(const std::string& game) {
    return std::filesystem::exists(demoInstall() / "Brimwick_Data/GameSWFs/Set_1" /
                                   (game + rt::kBundleExtension));
}

// Every entry of the demo path data that names one of these games, on its own bundle and voices.
TEST(SpellingDemo, EveryEntryOfTheseGamesPlaysToGameOverWithItsVoices) {
    if (!std::filesystem::exists(demoInstall() / "Brimwick_Data/GameSWFs/Set_1/Spell_Bearcar.bwb"))
        GTEST_SKIP() << "no demo game bundles in " << demoInstall();
    const auto entries = entriesOfTheseGames();
    ASSERT_FALSE(entries.empty());
    std::set<std::string> games;
    for (const auto& e : entries) {
        SCOPED_TRACE(e.set + "[" + std::to_string(e.index) + "] " + e.game + " " + e.bundle);
        rt::testing::TestRuntime t(demoInstall());
        AppContext ctx(t.runtime);
        if (!ctx.gameRegistry().create(e.game, ctx)) continue;  // not built yet
        games.insert(e.game);
        Helper::setStageDimensions(*t.runtime.stage);
        t.runtime.stage->setFrameRate(24);
        AppData::CurrentSet = e.set;
        auto& db = ctx.jsonDatabase();
        for (int i = 0; i < 100 && !db.loaded(); ++i) t.frames(1);
        ASSERT_TRUE(db.loaded());
        ctx.gameManager().m_gameIndex = e.index;

        AssetLoader loader(t.runtime);
        rt::BundlePtr bundle;
        ASSERT_TRUE(loader.load(FilePath::getFilePath(t.runtime.files, e.bundle),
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
        EXPECT_EQ(report.wrong, 1);
        for (const auto& line : t.runtime.log.lines()) {
            EXPECT_EQ(line.find("game:"), std::string::npos) << line;
            EXPECT_EQ(line.find("Sound Not Found"), std::string::npos) << line;
            EXPECT_EQ(line.find("Uncaught"), std::string::npos) << line;
        }
        game->removeAllStuff();
    }
    EXPECT_FALSE(games.empty());
}

// A clip whose last frame carries a hook must have a later frame than its first to reach.
TEST(SpellingDemo, EveryAnimationWithAnEndStepHasTwoFramesOrMore) {
    for (const char* name :
         {"Spell_Bearcar", "Spell_panda", "Spell_Cupcake", "Spell_Woodlog", "Spell_DogBone"}) {
        SCOPED_TRACE(name);
        if (!built(name)) GTEST_SKIP() << "no demo game bundles in " << demoInstall();
        std::ifstream in(demoInstall() / "Brimwick_Data/GameSWFs/Set_1" /
                         (std::string(name) + rt::kBundleExtension));
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto parsed = rt::parseBundle(bytes);
        ASSERT_TRUE(std::holds_alternative<rt::BundleDocument>(parsed));
        rt::Bundle bundle(std::move(std::get<rt::BundleDocument>(parsed)));
        auto mainAct = kit::childAs<rt::Clip>(bundle.root(), "mainAct");
        ASSERT_TRUE(mainAct);
        mainAct->gotoAndStop(2);
        auto bg = kit::childAs<rt::Clip>(mainAct, "bg");
        auto ch = kit::childAs<rt::Clip>(bg, "char");
        ASSERT_TRUE(ch);
        for (const auto& [label, frame] : ch->labels()) {
            ch->gotoAndStop(label);
            auto mc = kit::childAs<rt::Clip>(ch, "mc");
            ASSERT_TRUE(mc) << label;
            EXPECT_GE(mc->totalFrames(), 2) << label;
        }
        for (const auto& b : kit::numbered(bg, "block")) {
            auto block = std::dynamic_pointer_cast<rt::Clip>(b.object);
            block->gotoAndStop(3);
            auto mc = kit::childAs<rt::Clip>(block, "mc");
            ASSERT_TRUE(mc) << block->name();
            EXPECT_GE(mc->totalFrames(), 2) << block->name();
        }
    }
}

}  // namespace
}  // namespace gametest
