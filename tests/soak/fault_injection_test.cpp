/*
 * Breaks one file of a throwaway install, starts the app on it and drives it from launch towards
 * the end of the first game, then home. The road may stop at any stage, so `reached` records how
 * far it came for the messages, while the checks ask for what must hold wherever it stopped. Those
 * are a way home, no quit, a log line naming the file and an untouched install folder, with two
 * exceptions picked out by file and fault.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <tuple>

#include "app/core/helper.h"
#include "app/game/game_manager.h"
#include "tests/games/game_player.h"
#include "tests/soak/broken_install.h"
#include "tests/soak/soak_app.h"
#include "tests/support/demo_data.h"
#include "tests/support/temp_dir.h"

namespace soaktest {
namespace {

namespace fs = std::filesystem;
using rt::testing::demoInstall;

// A missing intro leaves the logo on screen, as designed: the one fault with no way home.
constexpr const char* kIntro = "Brimwick_Data/GameSWFs/UI/IntroVideo.bwb";

class FaultInjectionTest : public ::testing::TestWithParam<std::tuple<int, Fault>> {};

TEST_P(FaultInjectionTest, TheRoadGoesOnTheFileIsNamedAndTheChildCanGoHome) {
    if (!fs::exists(demoInstall() / "Brimwick_Data/JSON/PathData.json"))
        GTEST_SKIP() << "no demo data in " << demoInstall();
    // The parameter carries an index, not a path, so roadFiles() must give the same list in the
    // same order here and where the suite is instantiated.
    const std::string file = roadFiles()[std::get<0>(GetParam())];
    const Fault fault = std::get<1>(GetParam());
    if (!fs::exists(demoInstall() / file)) GTEST_SKIP() << "no " << file << " in the demo data";
    rt::testing::TempDir folders;
    const fs::path install = folders.path() / "install";
    const fs::path storage = folders.path() / "storage";
    makeInstall(install, {file}, fault);
    // Taken once the fault is in place, so the comparison at the end shows what the run changed
    // and not the damage done by makeInstall.
    const auto before = snapshot(install);

    std::string reached = "launch";
    {
        // The inner block ends the app before the last snapshot, so a write made while it shuts
        // down is caught too.
        SoakApp app(install, storage);
        // The road: home (past the intro, or after it), the sets, the first set, its first game played.
        app.until([&] { return app.reachable("skipBtn") || Helper::currentScreen == "HomeScreen"; }, 200'000);
        if (app.reachable("skipBtn")) app.driver.tap("skipBtn");
        // Each comma expression sets `reached` and then yields the next step's result, so the name
        // stands for the last stage gained: if openSet fails, it stays "the sets".
        if (app.settledOn("HomeScreen", 200'000) && (reached = "home", app.toSelection()) &&
            (reached = "the sets", app.openSet("Set_1")) && (reached = "the path", true) &&
            app.until([&] { return app.reachable("star_0"); }, 10'000) && app.driver.tap("star_0") &&
            app.settledOn("GameScreen") &&
            (reached = "the game screen", app.ctx().gameManager().currentGame())) {
            auto testApp = app.app();
            // A game without a player is no failure: the road then counts as ending at the game
            // screen.
            if (gametest::hasPlayer(*app.ctx().gameManager().currentGame()) &&
                gametest::playToGameOver(testApp).gameOver)
                reached = "the first game's end";
        }

        backHome(app);
        const bool noWayHomeYet = file == kIntro && fault == Fault::Missing;
        if (noWayHomeYet) {
            EXPECT_NE(Helper::currentScreen, "HomeScreen") << "a missing intro now leads home";
        } else {
            EXPECT_EQ(Helper::currentScreen, "HomeScreen")
                << "the child cannot go home; the road reached " << reached;
        }
        EXPECT_FALSE(app.runtime.quitRequested());

        // Counted after the way home, so lines logged on the way back count as well.
        const int naming = linesNaming(app, file);
        for (const auto& line : app.runtime.log.lines())
            EXPECT_EQ(line.find("Uncaught"), std::string::npos) << line;
        // The first half of an MP3 still plays: nothing to report.
        const bool harmless = fault == Fault::Truncated && fs::path(file).extension() == ".mp3";
        if (!harmless) {
            EXPECT_GE(naming, 1) << "no log line names " << file << "; the log:" << wholeLog(app);
        }
        std::printf("%s %s: the road reached %s; %d log lines name it%s\n", faultName(fault), file.c_str(),
                    reached.c_str(), naming, noWayHomeYet ? "; the logo stays (designed)" : "");
    }
    EXPECT_EQ(snapshot(install), before) << "something was written in the install folder";
}

// Range leaves out its end, so n road files give indices 0 to n-1 and, with three faults, 3n
// tests.
INSTANTIATE_TEST_SUITE_P(RoadFiles, FaultInjectionTest,
                         ::testing::Combine(::testing::Range(0, int(roadFiles().size())),
                                            ::testing::Values(Fault::Missing, Fault::Garbage,
                                                              Fault::Truncated)),
                         [](const ::testing::TestParamInfo<std::tuple<int, Fault>>& info) {
                             // The folder and extension are dropped here, and test names must be
                             // unique, so two road files may not share a stem.
                             return caseName(fs::path(roadFiles()[std::get<0>(info.param)]).stem().string()) +
                                    "_" + faultName(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace soaktest
