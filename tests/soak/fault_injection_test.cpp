#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <tuple>

#include "app/core/helper.h"
#include "app/game/game_manager.h"
#include "tests/games/game_player.h"
#include "tests/soak/soak_app.h"
#include "tests/support/demo_data.h"
#include "tests/support/temp_dir.h"

namespace soaktest {
namespace {

namespace fs = std::filesystem;
using rt::testing::demoInstall;

// The files the main road reads, from launch to the first game of the first set and back.
const char* const kRoadFiles[] = {
    "Brimwick_Data/JSON/PathData.json",
    "Brimwick_Data/GameSWFs/UI/IntroVideo.bwb",
    "Brimwick_Data/HomeScreen.bwb",
    "Brimwick_Data/SelectionScreen.bwb",
    "Brimwick_Data/Set_1_SubSelection.bwb",
    "Brimwick_Data/stars.bwb",
    "Brimwick_Data/GameSWFs/Transitions/Loading_Screen.bwb",
    "Brimwick_Data/GameSWFs/Transitions/Fox_Transition.bwb",
    "Brimwick_Data/GameSWFs/NextButton.bwb",
    "Brimwick_Data/GameSWFs/Set_1/Missing_Bottles.bwb",
    "Brimwick_Data/GameSWFs/Victory Animations/Star_Anim.bwb",
    "Brimwick_Data/MusicFiles/Instruction Sounds/Drag the letter you hear at the beginning of word.mp3",
    "Brimwick_Data/MusicFiles/Word Sounds/cat.mp3",
};

// A missing intro leaves the logo on screen, as designed: the one fault with no way home.
constexpr const char* kIntro = "Brimwick_Data/GameSWFs/UI/IntroVideo.bwb";

enum class Fault { Missing, Garbage, Truncated };

const char* faultName(Fault f) {
    switch (f) {
        case Fault::Missing:
            return "Missing";
        case Fault::Garbage:
            return "Garbage";
        case Fault::Truncated:
            return "Truncated";
    }
    return "";
}

// An install folder of links to the demo data, with one file taken away or broken.
void makeInstall(const fs::path& install, const std::string& broken, Fault fault) {
    const fs::path from = demoInstall() / "Brimwick_Data";
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = "Brimwick_Data" / fs::relative(entry.path(), from);
        const fs::path to = install / relative;
        fs::create_directories(to.parent_path());
        if (relative.generic_string() != broken) {
            fs::create_symlink(entry.path(), to);
            continue;
        }
        if (fault == Fault::Missing) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        if (fault == Fault::Truncated) {
            bytes.resize(bytes.size() / 2);
        } else {
            std::mt19937 random(unsigned(bytes.size()));
            for (auto& b : bytes) b = char(random());
        }
        std::ofstream(to, std::ios::binary) << bytes;
    }
}

// Every path in a folder with its size and time, to see that nothing was written there.
std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> snapshot(const fs::path& folder) {
    std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const auto status = entry.symlink_status();
        files[entry.path().string()] = {fs::is_regular_file(status) ? entry.file_size() : 0,
                                        fs::last_write_time(entry.path())};
    }
    return files;
}

class FaultInjectionTest : public ::testing::TestWithParam<std::tuple<int, Fault>> {};

TEST_P(FaultInjectionTest, TheRoadGoesOnTheFileIsNamedAndTheChildCanGoHome) {
    if (!fs::exists(demoInstall() / "Brimwick_Data/JSON/PathData.json"))
        GTEST_SKIP() << "no demo data in " << demoInstall();
    const std::string file = kRoadFiles[std::get<0>(GetParam())];
    const Fault fault = std::get<1>(GetParam());
    if (!fs::exists(demoInstall() / file)) GTEST_SKIP() << "no " << file << " in the demo data";
    rt::testing::TempDir folders;
    const fs::path install = folders.path() / "install";
    const fs::path storage = folders.path() / "storage";
    makeInstall(install, file, fault);
    const auto before = snapshot(install);

    std::string reached = "launch";
    {
        SoakApp app(install, storage);
        // The road: home (past the intro, or after it), the sets, the first set, its first game played.
        app.until([&] { return app.reachable("skipBtn") || Helper::currentScreen == "HomeScreen"; }, 200'000);
        if (app.reachable("skipBtn")) app.driver.tap("skipBtn");
        if (app.settledOn("HomeScreen", 200'000) && (reached = "home", app.toSelection()) &&
            (reached = "the sets", app.openSet("Set_1")) && (reached = "the path", true) &&
            app.until([&] { return app.reachable("star_0"); }, 10'000) && app.driver.tap("star_0") &&
            app.settledOn("GameScreen") &&
            (reached = "the game screen", app.ctx().gameManager().currentGame())) {
            auto testApp = app.app();
            if (gametest::hasPlayer(*app.ctx().gameManager().currentGame()) &&
                gametest::playToGameOver(testApp).gameOver)
                reached = "the first game's end";
        }

        // Whatever broke, back presses lead home.
        for (int presses = 0; presses < 10 && Helper::currentScreen != "HomeScreen"; ++presses) {
            app.until([&] { return app.still(); }, 30'000);
            if (Helper::currentScreen == "IntroVideo") {
                app.until([&] { return Helper::currentScreen != "IntroVideo"; }, 200'000);
                continue;
            }
            app.driver.back();
            app.until([&] { return app.still() && Helper::currentScreen != ""; }, 30'000);
        }
        const bool noWayHomeYet = file == kIntro && fault == Fault::Missing;
        if (noWayHomeYet) {
            EXPECT_NE(Helper::currentScreen, "HomeScreen") << "a missing intro now leads home";
        } else {
            EXPECT_EQ(Helper::currentScreen, "HomeScreen")
                << "the child cannot go home; the road reached " << reached;
        }
        EXPECT_FALSE(app.runtime.quitRequested());

        const std::string base = fs::path(file).filename().string();
        int naming = 0;
        for (const auto& line : app.runtime.log.lines()) {
            if (line.find(base) != std::string::npos) ++naming;
            EXPECT_EQ(line.find("Uncaught"), std::string::npos) << line;
        }
        std::string logged;
        for (const auto& line : app.runtime.log.lines()) logged += "\n  " + line;
        // The first half of an MP3 still plays: nothing to report.
        const bool harmless = fault == Fault::Truncated && fs::path(file).extension() == ".mp3";
        if (!harmless) {
            EXPECT_GE(naming, 1) << "no log line names " << base << "; the log:" << logged;
        }
        std::printf("%s %s: the road reached %s; %d log lines name it%s\n", faultName(fault), file.c_str(),
                    reached.c_str(), naming, noWayHomeYet ? "; the logo stays (designed)" : "");
    }
    EXPECT_EQ(snapshot(install), before) << "something was written in the install folder";
}

INSTANTIATE_TEST_SUITE_P(RoadFiles, FaultInjectionTest,
                         ::testing::Combine(::testing::Range(0, int(std::size(kRoadFiles))),
                                            ::testing::Values(Fault::Missing, Fault::Garbage,
                                                              Fault::Truncated)),
                         [](const ::testing::TestParamInfo<std::tuple<int, Fault>>& info) {
                             std::string name = fs::path(kRoadFiles[std::get<0>(info.param)]).stem().string();
                             for (auto& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name + "_" + faultName(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace soaktest
