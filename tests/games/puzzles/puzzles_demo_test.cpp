#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "app/core/app_context.h"
#include "app/core/app_data.h"
#include "app/core/helper.h"
#include "app/data/json_database.h"
#include "app/data/progress_record.h"
#include "app/flow/transitions.h"
#include "app/game/game_manager.h"
#include "tests/games/game_player.h"
#include "tests/games/puzzles/puzzle_fixture.h"
#include "tests/support/demo_data.h"
#include "tests/support/test_runtime.h"

namespace gametest {
namespace {

using rt::testing::demoInstall;

const std::set<std::string> kPuzzles = {"Optional_MemoryGame", "Optional_wordConnect", "wordSearch"};

struct Entry {
    std::string set;
    int index;
    std::string game;
};

std::vector<Entry> puzzleEntries(AppContext& ctx) {
    std::vector<Entry> found;
    auto& db = ctx.jsonDatabase();
    for (int s = 1; s <= 17; ++s) {
        AppData::CurrentSet = "Set_" + std::to_string(s);
        for (int i = 0; i < db.getSetLength(); ++i)
            if (kPuzzles.count(db.getGameName(i)))
                found.push_back({AppData::CurrentSet, i, db.getGameName(i)});
    }
    return found;
}

struct Demo {
    Demo() : t(demoInstall()), ctx(t.runtime) {
        Helper::setStageDimensions(*t.runtime.stage);
        t.runtime.stage->setFrameRate(24);
        for (int i = 0; i < 100 && !ctx.jsonDatabase().loaded(); ++i) t.frames(1);
    }
    rt::testing::TestRuntime t;
    AppContext ctx;
};

// Every puzzle entry of the demo path data, as the game manager runs it: from its star to "GameOver",
// the progress written, and the path moving on with the game torn down.
TEST(PuzzlesDemo, EveryPuzzleEntryPlaysFromItsStarToThePathMovingOn) {
    if (!PuzzleFixture::demoBuilt()) GTEST_SKIP() << "no demo data in " << demoInstall();
    std::vector<Entry> entries;
    {
        Demo probe;
        entries = puzzleEntries(probe.ctx);
    }
    std::set<std::string> games;
    for (const auto& e : entries) games.insert(e.game);
    ASSERT_EQ(games, kPuzzles);
    for (const auto& e : entries) {
        SCOPED_TRACE(e.set + "[" + std::to_string(e.index) + "] " + e.game);
        Demo d;
        AppData::CurrentSet = e.set;
        auto& manager = d.ctx.gameManager();
        manager.playGame(e.index, rt::Clip::create());
        d.t.frames(10);
        d.t.runtime.stage->dispatchEvent(Transitions::Transition_Over);
        ASSERT_TRUE(manager.currentGame());
        ASSERT_TRUE(manager.currentGame()->started());
        const auto words = d.ctx.jsonDatabase().getWords(e.index);
        TestApp app{d.t.runtime, d.t.driver, d.ctx};
        const PlayReport report = playToGameOver(app);
        EXPECT_TRUE(report.gameOver) << report.failure;
        EXPECT_EQ(report.wrong, 1);
        auto record = d.t.runtime.store.get(ProgressRecord::kRecord);
        ASSERT_TRUE(record && record->contains(e.set));
        EXPECT_EQ((*record)[e.set].value("CurrentPoint", -1), e.index);
        for (int i = 0; i < 24 * 30 && manager.currentGame(); ++i) d.t.frames(1);
        EXPECT_FALSE(manager.currentGame());
        EXPECT_EQ(d.ctx.jsonDatabase().getWords(e.index), words);
        for (const char* bad : {"Uncaught", "Sound Not Found", "Word search", "Word connect", "Memory game"})
            EXPECT_FALSE(d.t.runtime.log.contains(bad)) << bad;
    }
}

}  // namespace
}  // namespace gametest
