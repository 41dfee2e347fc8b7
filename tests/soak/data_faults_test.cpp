#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/core/app_data.h"
#include "app/core/helper.h"
#include "app/data/progress_record.h"
#include "app/game/game_manager.h"
#include "app/parent/custom_rate_box.h"
#include "app/parent/parent_area.h"
#include "app/parent/parent_rules.h"
#include "app/screens/homescreen.h"
#include "tests/games/game_player.h"
#include "tests/soak/broken_install.h"
#include "tests/soak/soak_app.h"
#include "tests/support/demo_data.h"
#include "tests/support/temp_dir.h"

namespace soaktest {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using rt::testing::demoInstall;

// One case: a file of the demo data broken alone, or every sound of it at once with a game's entry.
struct Row {
    std::string file;  // the broken file; for every sound at once, the game bundle whose entry is played
    bool everySound = false;
    Fault fault = Fault::Missing;
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << faultName(row.fault) << (row.everySound ? " every sound with " : " ") << row.file;
}

bool isSound(const std::string& file) {
    return fs::path(file).extension() == ".mp3";
}

// Sounds broken one at a time: the instructions (one a game) and those at the install root. The voices
// and effects are many, each read by the same code, and go broken all at once with each game instead.
bool soundAlone(const std::string& file) {
    return file.find("/Instruction Sounds/") != std::string::npos || file.find('/') == std::string::npos;
}

std::vector<std::string> dataFiles() {
    std::vector<std::string> files;
    const fs::path root = demoInstall();
    std::error_code ec;
    if (!fs::is_directory(root / "Brimwick_Data", ec)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(root / "Brimwick_Data"))
        if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), root).generic_string());
    for (const auto& entry : fs::directory_iterator(root))
        if (entry.is_regular_file() && entry.path().extension() == ".mp3")
            files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<Row> rows() {
    std::vector<Row> all;
    const auto& road = roadFiles();
    for (const auto& file : dataFiles()) {
        for (Fault fault : {Fault::Missing, Fault::Garbage, Fault::Truncated}) {
            if (std::find(road.begin(), road.end(), file) == road.end() &&
                (!isSound(file) || soundAlone(file)))
                all.push_back({file, false, fault});
            if (file.starts_with("Brimwick_Data/GameSWFs/Set_1/")) all.push_back({file, true, fault});
        }
    }
    // The parent area with every sound broken (its click is at the install root).
    if (!all.empty())
        for (Fault fault : {Fault::Missing, Fault::Garbage, Fault::Truncated})
            all.push_back({"Brimwick_Data/GameSWFs/UI/SettingPopUp.bwb", true, fault});
    return all;
}

// What a child does to reach the file: a path entry played, or the parent area opened.
struct Scenario {
    bool parent = false;
    std::string set;
    int index = 0;
};

std::vector<std::string> gameNames(const json& entry) {
    std::vector<std::string> names;
    std::string all = entry.value("GameName", "");
    for (std::size_t start = 0; start <= all.size();) {
        std::size_t end = std::min(all.find(',', start), all.size());
        names.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

// The first entry of the path data that reads the file: the game manager opens an entry's only game,
// or a chain's last-named game, from the first set's folder, and the rest of a chain from the set's own.
std::optional<Scenario> scenarioFor(const std::string& file, const json& pathData) {
    if (file.starts_with("Brimwick_Data/GameSWFs/UI/") || file.find('/') == std::string::npos)
        return Scenario{.parent = true, .set = {}, .index = 0};
    const fs::path path(file);
    const std::string name = path.filename().string();
    const std::string stem = path.stem().string();
    const std::string folder = path.parent_path().filename().string();
    for (int s = 1; s <= 17; ++s) {
        const std::string set = "Set_" + std::to_string(s);
        if (name == set + "_SubSelection.bwb") return Scenario{.parent = false, .set = set, .index = 0};
        auto it = pathData.find(set);
        if (it == pathData.end() || !it->is_array()) continue;
        for (int i = 0; i < int(it->size()); ++i) {
            const json& entry = (*it)[i];
            if (!entry.is_object()) continue;
            const auto names = gameNames(entry);
            bool reads = false;
            if (folder == "Transitions") {
                reads = entry.value("Transition", "") == stem;
            } else if (folder == "Instruction Sounds") {
                reads = entry.value("Instruction Sound", "") == name;
            } else if (folder == "Set_1") {
                reads = names.size() == 1 ? entry.value("SWFName", "") == name : names.back() == stem;
            } else if (folder == set) {
                reads = std::find(names.begin(), names.end() - 1, stem) != names.end() - 1;
            }
            if (reads) return Scenario{.parent = false, .set = set, .index = i};
        }
    }
    return std::nullopt;
}

// The road to the entry and the entry played, every game of a chain, as far as the broken data lets it.
struct Played {
    std::string reached = "launch";
    bool everyGameOver = false;
    bool gameWithoutPlayer = false;
};

Played playEntry(SoakApp& app, const Scenario& s) {
    Played p;
    app.until([&] { return app.reachable("skipBtn") || Helper::currentScreen == "HomeScreen"; }, 200'000);
    if (app.reachable("skipBtn")) app.driver.tap("skipBtn");
    const std::string star = "star_" + std::to_string(s.index);
    if (!app.settledOn("HomeScreen", 200'000) || (p.reached = "home", !app.toSelection()) ||
        (p.reached = "the sets", !app.openSet(s.set)) || (p.reached = "the path", false) ||
        !app.until([&] { return app.reachable(star); }, 10'000) || !app.driver.tap(star) ||
        !app.settledOn("GameScreen"))
        return p;
    p.reached = "the game screen";
    auto& manager = app.ctx().gameManager();
    while (BaseGame* game = manager.currentGame()) {
        if (!gametest::hasPlayer(*game)) {
            p.gameWithoutPlayer = true;
            return p;
        }
        const std::size_t pending = manager.multipleGames() ? manager.pendingChain().size() : 0;
        auto testApp = app.app();
        if (!gametest::playToGameOver(testApp).gameOver) return p;
        p.reached = "a game's end";
        if (pending == 0) {
            p.everyGameOver = true;
            return p;
        }
        if (!app.until([&] { return manager.pendingChain().size() == pending - 1; }, 60'000) ||
            !app.settledOn("GameScreen"))
            return p;
    }
    return p;
}

// Home, the settings, the privacy link through the parental gate, then the rate button and the rate
// pop-up closed with its click.
Played openParentArea(SoakApp& app) {
    Played p;
    if (!app.skipIntro()) return p;
    p.reached = "home";
    Helper::currentPlatform = parent_rules::kIOS;  // the platform whose settings hold the rate button
    app.driver.advanceMs(Homescreen::kDelayMs + 100);
    if (!app.driver.tap("SettingBtn")) return p;
    app.driver.advanceFrames(2);
    if (!app.driver.tap("privacypolicy")) return p;
    p.reached = "the settings";
    app.driver.advanceFrames(2);
    for (char d : std::string("1980")) app.driver.tap(std::string("Numbers/n") + d);
    app.driver.advanceMs(3000);
    if (!app.driver.tap("RateBtn")) return p;
    app.driver.advanceFrames(2);
    if (app.ctx().parentArea().customRateBox().state() != PopUpState::Open) return p;
    p.reached = "the rate pop-up";
    if (app.driver.tap("CloseBtn")) p.reached = "the rate pop-up closed";
    app.driver.advanceMs(1000);
    return p;
}

class DataFaultTest : public ::testing::TestWithParam<Row> {};

TEST_P(DataFaultTest, TheGameGoesOnTheFileIsNamedAndTheChildCanGoHome) {
    const Row& row = GetParam();
    std::ifstream pathText(demoInstall() / "Brimwick_Data/JSON/PathData.json");
    const json pathData = json::parse(pathText, nullptr, false);
    ASSERT_TRUE(pathData.is_object()) << "the demo path data does not read";
    const auto scenario = scenarioFor(row.file, pathData);
    ASSERT_TRUE(scenario) << "no entry of the path data reads " << row.file;

    std::set<std::string> broken;
    if (row.everySound) {
        for (const auto& file : dataFiles())
            if (isSound(file)) broken.insert(file);
    } else {
        broken.insert(row.file);
    }
    rt::testing::TempDir folders;
    const fs::path install = folders.path() / "install";
    const fs::path storage = folders.path() / "storage";
    makeInstall(install, broken, row.fault);
    if (!scenario->parent && scenario->index > 0) {
        // The character already stands on the entry's star.
        fs::create_directories(storage);
        std::ofstream(storage / (std::string(ProgressRecord::kRecord) + ".json"))
            << json{{scenario->set,
                     {{ProgressRecord::kCharacterIsAt, scenario->index},
                      {ProgressRecord::kPathProgress, scenario->index},
                      {ProgressRecord::kCurrentPoint, 1}}}};
    }
    const auto before = snapshot(folders.path(), storage);

    std::set<std::string> asked;
    {
        SoakApp app(install, storage, 7, [&](const std::string& dataPath) {
            std::string path;
            for (std::size_t i = 0; i < dataPath.size(); ++i)
                if (!(dataPath[i] == '/' && i > 0 && dataPath[i - 1] == '/')) path += dataPath[i];
            asked.insert(path);
        });
        const Played played = scenario->parent ? openParentArea(app) : playEntry(app, *scenario);
        const bool home = backHome(app);
        EXPECT_TRUE(home) << "the child cannot go home; the way reached " << played.reached;
        EXPECT_FALSE(app.runtime.quitRequested());
        for (const auto& line : app.runtime.log.lines())
            EXPECT_EQ(line.find("Uncaught"), std::string::npos) << line;

        int read = 0, unnamed = 0;
        for (const auto& file : broken) {
            if (!asked.contains(file)) continue;
            ++read;
            // The first half of an MP3 still plays: nothing to report.
            if (row.fault == Fault::Truncated && isSound(file)) continue;
            // A background track is asked for at once and read a tick later, unless another has replaced
            // it by then: only a missing one is surely seen.
            if (row.fault != Fault::Missing && file.find("/Bg Music/") != std::string::npos) continue;
            if (linesNaming(app, file) == 0) {
                ++unnamed;
                ADD_FAILURE() << "no log line names " << file;
            }
        }
        if (unnamed) ADD_FAILURE() << "the log:" << wholeLog(app);
        if (row.everySound) {
            EXPECT_GT(read, 0) << "the way read no sound";
            // Sounds only voice the game: with none of them it still plays to its end.
            if (!played.gameWithoutPlayer && !scenario->parent) {
                EXPECT_TRUE(played.everyGameOver) << "the entry stopped at " << played.reached;
            }
        } else if (read == 0) {
            if (played.everyGameOver && row.file.find("/Instruction Sounds/") != std::string::npos)
                GTEST_SKIP() << "the game of " << scenario->set << " entry " << scenario->index
                             << " plays no instruction voice";
            if (played.gameWithoutPlayer || played.reached != "a game's end")
                GTEST_SKIP() << scenario->set << " entry " << scenario->index << " stops at "
                             << played.reached << " before it reads " << row.file;
            ADD_FAILURE() << "the way never read " << row.file;
        }
        std::printf("%s %s%s (%s): reached %s, %d broken files read\n", faultName(row.fault),
                    row.everySound ? "every sound with " : "", row.file.c_str(),
                    scenario->parent ? "the parent area"
                                     : (scenario->set + " entry " + std::to_string(scenario->index)).c_str(),
                    played.reached.c_str(), read);
    }
    EXPECT_EQ(snapshot(folders.path(), storage), before)
        << "something was written outside the storage folder";
}

INSTANTIATE_TEST_SUITE_P(DataFiles, DataFaultTest, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             std::string name = info.param.file;
                             if (name.starts_with("Brimwick_Data/")) name = name.substr(14);
                             name = fs::path(name).replace_extension().string();
                             return (info.param.everySound ? "EverySoundWith_" : "") + caseName(name) + "_" +
                                    faultName(info.param.fault);
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DataFaultTest);

}  // namespace
}  // namespace soaktest
