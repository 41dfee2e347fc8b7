#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/core/app_data.h"
#include "app/core/helper.h"
#include "app/data/json_database.h"
#include "app/data/progress_record.h"
#include "app/game/base_game.h"
#include "app/game/game_manager.h"
#include "app/screens/sub_selection_screen.h"
#include "tests/games/game_player.h"
#include "tests/soak/soak_app.h"
#include "tests/support/demo_data.h"
#include "tests/support/temp_dir.h"

namespace soaktest {
namespace {

using rt::testing::demoInstall;

enum class Outcome { Played, SkippedByNext, SkippedNoGame, Failed };

// One set of the curriculum from launch: every entry in path order, each by its game's player with one
// wrong answer first, through the character transitions and the automatic advance, chains included.
class CurriculumRun {
  public:
    CurriculumRun(const std::filesystem::path& storage, std::string setKey)
        : storage_(storage), setKey_(std::move(setKey)) {
        app_ = std::make_unique<SoakApp>(demoInstall(), storage_);
    }

    SoakApp& app() { return *app_; }
    // The last entry that sent "GameOver", chains' parts included; -1 before any.
    int lastGameOver() const { return lastGameOver_; }
    void restart() {
        app_.reset();
        app_ = std::make_unique<SoakApp>(demoInstall(), storage_);
    }
    bool toPath() { return app_->skipIntro() && app_->toSelection() && app_->openSet(setKey_); }

    // The entry now opening or open: played to its end (every part of a chain), or skipped when some
    // part has no player (the next button) or no game at all (home, then on along the path).
    Outcome playEntry(int index, int setLength, std::string& why) {
        auto& manager = app_->ctx().gameManager();
        while (true) {
            if (!app_->settledOn("GameScreen")) {
                why = "the game screen did not settle";
                return Outcome::Failed;
            }
            BaseGame* game = manager.currentGame();
            if (!game) return skipWithoutGame(index, setLength, why);
            if (!gametest::hasPlayer(*game)) return skipByNext(why);
            const bool chain = manager.multipleGames();
            const size_t pending = manager.pendingChain().size();
            auto testApp = app_->app();
            const auto report = gametest::playToGameOver(testApp);
            if (report.gameOver) lastGameOver_ = index;
            if (!report.gameOver) {
                why = "not played to its end: " + report.failure;
                return Outcome::Failed;
            }
            if (report.wrong < 1) {
                why = "the player gave no wrong answer";
                return Outcome::Failed;
            }
            if (!chain || pending == 0) return Outcome::Played;
            // The chain's next game opens under a character transition of its own.
            if (!app_->until([&] { return manager.pendingChain().size() == pending - 1; }, 60'000)) {
                why = "the chain's next game did not open";
                return Outcome::Failed;
            }
        }
    }

  private:
    Outcome skipByNext(std::string& why) {
        if (!app_->until([&] { return app_->reachable("nextButton"); }, 30'000) ||
            !app_->driver.tap("nextButton")) {
            why = "no next button to skip a game without a player";
            return Outcome::Failed;
        }
        return Outcome::SkippedByNext;
    }

    // A game not built yet opens an empty game screen with the home button only. Home, then the path as
    // the next button would have left it, and the next star tapped.
    Outcome skipWithoutGame(int index, int setLength, std::string& why) {
        if (!app_->until([&] { return app_->reachable("backButton"); }, 30'000) ||
            !app_->driver.tap("backButton") || !app_->settledOn("SubSelection")) {
            why = "no way home from an entry without a game";
            return Outcome::Failed;
        }
        if (index + 1 >= setLength) return Outcome::SkippedNoGame;
        ProgressRecord::write(app_->ctx().rt.store, setKey_, ProgressRecord::kPathProgress, index + 1);
        if (!app_->driver.tap("backButton") || !app_->settledOn("Selection") || !app_->openSet(setKey_) ||
            !app_->driver.tap("star_" + std::to_string(index + 1))) {
            why = "could not go on along the path past an entry without a game";
            return Outcome::Failed;
        }
        return Outcome::SkippedNoGame;
    }

    std::filesystem::path storage_;
    std::string setKey_;
    std::unique_ptr<SoakApp> app_;
    int lastGameOver_ = -1;
};

class CurriculumTest : public ::testing::TestWithParam<int> {};

TEST_P(CurriculumTest, EveryEntryPlayedInPathOrderAndTheProgressSurvivesARestart) {
    if (!std::filesystem::exists(demoInstall() / "Brimwick_Data/JSON/PathData.json"))
        GTEST_SKIP() << "no demo data in " << demoInstall();
    const std::string setKey = "Set_" + std::to_string(GetParam());
    const auto wallStart = std::chrono::steady_clock::now();
    rt::testing::TempDir storage;
    CurriculumRun run(storage.path(), setKey);
    ASSERT_TRUE(run.toPath()) << "could not reach the path of " << setKey;
    const double virtualStart = run.app().runtime.now();
    const int setLength = run.app().ctx().jsonDatabase().getSetLength();
    ASSERT_GT(setLength, 0);

    int played = 0, skipped = 0;
    ASSERT_TRUE(run.app().driver.tap("star_0"));
    for (int index = 0; index < setLength; ++index) {
        const std::string name = run.app().ctx().jsonDatabase().getGameName(index);
        SCOPED_TRACE(setKey + " entry " + std::to_string(index) + " " + name);
        ASSERT_TRUE(run.app().settledOn("GameScreen")) << "the entry's game screen did not come";
        ASSERT_EQ(run.app().ctx().runningEntry.index, index);
        const auto opened = run.app().progress(setKey);
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->characterIsAt, index) << describe(*opened);
        EXPECT_EQ(opened->pathProgress, index) << describe(*opened);

        std::string why;
        const Outcome outcome = run.playEntry(index, setLength, why);
        ASSERT_NE(outcome, Outcome::Failed) << why;
        if (outcome == Outcome::Played) {
            ++played;
        } else {
            ++skipped;
            std::printf(
                "  %s entry %d (%s): %s\n", setKey.c_str(), index, name.c_str(),
                outcome == Outcome::SkippedByNext ? "no player, skipped by next" : "no game, skipped");
        }
    }

    // The last star: the path stays, a plain visit with its back button.
    ASSERT_TRUE(run.app().settledOn("SubSelection")) << "the path did not come back after the last entry";
    EXPECT_TRUE(run.app().until([&] { return run.app().reachable("backButton"); }, 10'000))
        << "no back button once the set is done";
    const SoakApp::Progress done{setLength - 1, setLength - 1,
                                 run.lastGameOver() >= 0 ? run.lastGameOver() : 1};
    const auto got = run.app().progress(setKey);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, done) << describe(*got) << " instead of " << describe(done);
    for (const auto& line : run.app().runtime.log.lines())
        EXPECT_EQ(line.find("Uncaught"), std::string::npos) << line;
    const double virtualMs = run.app().runtime.now() - virtualStart;

    // A restart on the same storage folder: the record reads back and the character stands on the last star.
    const auto saved = run.app().record();
    run.restart();
    EXPECT_EQ(run.app().record(), saved);
    ASSERT_TRUE(run.toPath());
    EXPECT_EQ(run.app().progress(setKey), done);
    auto& path = run.app().ctx().subSelectionScreen();
    EXPECT_EQ(path.characterIsAt(), setLength - 1);
    EXPECT_FALSE(path.playNextGame());
    auto star = path.path() ? path.path()->getChildByName("star_" + std::to_string(setLength - 1)) : nullptr;
    ASSERT_TRUE(star && path.character());
    EXPECT_NEAR(path.character()->x(), star->x() - star->width() / 2, 1e-6) << "not on the last star";
    EXPECT_NEAR(path.character()->y(), star->y() - star->height() / 4, 1e-6) << "not on the last star";

    const double wallS = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::printf("%s: %d entries, %d played, %d skipped; virtual %.1f s, wall %.1f s\n", setKey.c_str(),
                setLength, played, skipped, virtualMs / 1000, wallS);
    RecordProperty("played", played);
    RecordProperty("skipped", skipped);
}

INSTANTIATE_TEST_SUITE_P(Sets, CurriculumTest, ::testing::Range(1, 18),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Set_" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace soaktest
