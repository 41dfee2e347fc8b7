/*
 * Plays demo entries to their end and checks the outcome. playEveryEntry() gathers the entries for
 * a family and gives each a fresh DemoApp, so no runtime state carries over between them, then
 * checks across all entries which games and bundles were used. playUnderManager() runs a single
 * entry on a DemoApp the caller supplies.
 */
#include "tests/games/family_demo.h"

#include <gtest/gtest.h>

#include "app/data/json_database.h"
#include "app/game/base_game.h"
#include "app/game/game_kit.h"
#include "app/game/game_manager.h"
#include "app/game/game_registry.h"
#include "tests/support/demo_data.h"

namespace gametest {

int threeRounds(const DemoEntry&, const DemoApp&) {
    return 3;
}

int roundPerWord(const DemoEntry&, const DemoApp& d) {
    // Relies on DemoApp::open() having filled d.words. An entry started from its star does not go
    // through open(), so the count there would be 0.
    return static_cast<int>(d.words.size());
}

void playEveryEntry(const FamilyDemo& family) {
    if (!demoBundleBuilt(family.bundle))
        GTEST_SKIP() << "no demo game bundles in " << rt::testing::demoInstall();
    const auto entries = demoEntries(family.games, family.chains);
    // Without this an empty list would skip the loop and its checks.
    ASSERT_FALSE(entries.empty());
    std::set<std::string> games, bundles;
    for (const auto& e : entries) {
        SCOPED_TRACE(e.trace());
        DemoApp d(e.set);
        // Comes before the inserts below, so a game passed over does not count as played.
        if (family.passOverUnbuilt && !d.ctx.gameRegistry().create(e.game, GameKit(d.ctx))) continue;
        games.insert(e.game);
        bundles.insert(e.bundle);
        ASSERT_TRUE(d.loaded());

        const bool fromStar = family.open == DemoOpen::FromItsStar;
        // Taken before the game runs, to compare with the path data once the manager has let the
        // game go.
        const auto words = d.ctx.jsonDatabase().getWords(e.index);
        std::unique_ptr<BaseGame> game;
        if (fromStar) {
            ASSERT_TRUE(d.startUnderManager(e.index));
        } else {
            game = d.openEntry(e);
            ASSERT_TRUE(game);
        }

        const PlayReport report = fromStar ? d.play() : d.play(*game);
        EXPECT_TRUE(report.gameOver) << report.failure;
        if (family.rounds) {
            EXPECT_EQ(report.rounds, family.rounds(e, d));
        }
        EXPECT_EQ(report.wrong, 1);
        for (const char* fragment : family.quietLog) d.expectLogWithout({fragment});
        if (fromStar) {
            EXPECT_EQ(d.currentPoint(e.set), e.index);
            EXPECT_TRUE(d.waitForManagerToLeave());
            EXPECT_EQ(d.ctx.jsonDatabase().getWords(e.index), words);
        } else {
            // No manager owns this game, so it is torn down here while its DemoApp still exists.
            game->removeAllStuff();
        }
    }
    if (family.everyGame) {
        // Sets are compared, so a game played by several entries counts once, and one that no
        // entry played shows up as missing.
        EXPECT_EQ(games, family.games);
    } else {
        EXPECT_FALSE(games.empty());
    }
    EXPECT_GE(bundles.size(), family.minBundles);
}

void playUnderManager(DemoApp& d, const std::string& set, int index, const char* quietLog, bool nextShown) {
    auto& manager = d.ctx.gameManager();
    ASSERT_TRUE(d.startUnderManager(index));
    if (nextShown) {
        // Stops the test on a null button before the next line dereferences it.
        ASSERT_TRUE(manager.nextButton());
        EXPECT_TRUE(manager.nextButton()->visible());
    }

    const PlayReport report = d.play();
    EXPECT_TRUE(report.gameOver) << report.failure;
    EXPECT_EQ(report.rounds, 3);
    EXPECT_EQ(d.currentPoint(set), index);
    EXPECT_TRUE(d.waitForManagerToLeave());
    EXPECT_FALSE(d.t.runtime.log.contains("Uncaught"));
    EXPECT_FALSE(d.t.runtime.log.contains(quietLog));
}

}  // namespace gametest
