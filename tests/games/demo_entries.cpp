/*
 * Reads the demo install's path data into a list of game entries, and runs those entries in a
 * headless app. demoEntries() turns the JSON into DemoEntry values that name a game and its
 * bundle. A DemoApp then takes one of two routes: openEntry() loads the bundle, creates the game
 * and starts it through open(), while startUnderManager() leaves loading and ownership to the game
 * manager. Both routes start the game by dispatching Transition_Over on the stage, and time passes
 * only as frames are run. AppData::CurrentSet is shared state that each new DemoApp overwrites.
 */
#include "tests/games/demo_entries.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/core/app_data.h"
#include "app/core/file_path.h"
#include "app/core/helper.h"
#include "app/data/json_database.h"
#include "app/data/progress_record.h"
#include "app/game/base_game.h"
#include "app/game/game_kit.h"
#include "app/game/game_manager.h"
#include "app/game/game_registry.h"
#include "app/screens/transitions.h"
#include "tests/support/demo_data.h"

namespace gametest {

using rt::testing::demoInstall;

std::string DemoEntry::trace() const {
    return set + "[" + std::to_string(index) + "] " + game + " " + bundle;
}

std::vector<DemoEntry> demoEntries(const std::set<std::string>& games, DemoChains chains) {
    std::ifstream in(demoInstall() / JsonDatabase::kFile);
    // With exceptions turned off, a missing or malformed file gives a discarded value, which is
    // not an object, so the result is an empty list.
    const auto data = nlohmann::json::parse(in, nullptr, false);
    std::vector<DemoEntry> found;
    if (!data.is_object()) return found;
    for (const auto& [set, entries] : data.items()) {
        if (!entries.is_array()) continue;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::string names = entries[i].value("GameName", "");
            const std::string first =
                std::string(GameManager::kFirstGameFolder) + entries[i].value("SWFName", "");
            // The whole string is looked up here, so "A,B" does not match a set that holds only
            // "A" and "B".
            if (chains == DemoChains::Whole) {
                if (games.count(names)) found.push_back({set, static_cast<int>(i), names, first});
                continue;
            }
            // For "A,B" the first pass takes "A" (from 0, comma 1) and the second takes "B" (from
            // 2, comma 3, the size), which is the last name and so gets the entry's own SWFName
            // bundle. Then from becomes 4, past the size, and the loop ends. The <= lets a
            // trailing comma yield an empty last name.
            for (std::size_t from = 0; from <= names.size();) {
                const std::size_t comma = std::min(names.find(',', from), names.size());
                const std::string name = names.substr(from, comma - from);
                const bool last = comma == names.size();
                if ((last || chains == DemoChains::Every) && games.count(name))
                    found.push_back(
                        {set, static_cast<int>(i), name,
                         last ? first : "Brimwick_Data/GameSWFs/" + set + "/" + name + rt::kBundleExtension});
                from = comma + 1;
            }
        }
    }
    return found;
}

bool demoBundleBuilt(const std::string& underGameSwfs) {
    return std::filesystem::exists(demoInstall() / "Brimwick_Data/GameSWFs" / underGameSwfs);
}

DemoApp::DemoApp(const std::string& set, double width, double height)
    : t(demoInstall(), width, height), ctx(t.runtime) {
    Helper::setStageDimensions(*t.runtime.stage);
    t.runtime.stage->setFrameRate(24);
    AppData::CurrentSet = set;
    // Loading advances with the frames, and the wait ends after 100 of them without reporting a
    // failure, so a caller that depends on the data checks loaded() itself.
    for (int i = 0; i < 100 && !loaded(); ++i) t.frames(1);
}

int DemoApp::entryNamed(const std::string& names) {
    auto& db = ctx.jsonDatabase();
    for (int i = 0; i < db.getSetLength(); ++i)
        if (db.getGameName(i) == names) return i;
    return -1;
}

rt::BundlePtr DemoApp::loadBundle(const std::string& path) {
    rt::BundlePtr bundle;
    if (!loader.load(FilePath::getFilePath(t.runtime.files, path),
                     [&](const rt::BundlePtr& b) { bundle = b; }))
        return nullptr;
    // The callback may already have run inside load(), in which case no frame passes. Otherwise up
    // to 100 frames are given for the bundle to arrive.
    for (int i = 0; i < 100 && !bundle; ++i) t.frames(1);
    return bundle;
}

std::unique_ptr<BaseGame> DemoApp::openEntry(const DemoEntry& e) {
    auto bundle = loadBundle(e.bundle);
    if (!bundle) {
        ADD_FAILURE() << e.bundle << " did not load";
        return nullptr;
    }
    auto game = ctx.gameRegistry().create(e.game, GameKit(ctx));
    if (!game) {
        ADD_FAILURE() << e.game << " is not registered";
        return nullptr;
    }
    open(*game, e, bundle);
    return game;
}

void DemoApp::open(BaseGame& game, const DemoEntry& e, const rt::BundlePtr& bundle, int coverFrames) {
    auto& db = ctx.jsonDatabase();
    // As the manager does: the kit and the games know the entry only from here.
    ctx.runningEntry = {e.index, db.getInstructionSound(e.index)};
    // Stored in the member before setHome(), because the game is handed this vector and not a
    // temporary.
    words = db.getWords(e.index);
    // Cleared before setHome(), so that log checks cover the game's own setup and play but nothing
    // logged while loading.
    t.runtime.log.clear();
    game.setHome(bundle->root(), home, next, db.getAlphabet(e.index), words, db.getGameType(e.index));
    if (coverFrames > 0) t.frames(coverFrames);
    // This event starts the game, so setHome() and the frames under the cover have to come first.
    t.runtime.stage->dispatchEvent(Transitions::Transition_Over);
}

int DemoApp::coverFrames() {
    auto bundle =
        loadBundle(std::string(AppData::BWKPath) + "GameSWFs/Transitions/" + Transitions::Transition_1);
    // Each step down to the mask passes a null along, so a missing bundle, clip or mask all end in
    // the 0 below.
    auto cover = bundle ? std::dynamic_pointer_cast<rt::Clip>(bundle->child("clip")) : nullptr;
    auto wipe = cover ? std::dynamic_pointer_cast<rt::Clip>(cover->getChildByName("circle_mask")) : nullptr;
    if (!wipe) return 0;
    // Set up on the closed wipe's last frame; one frame passes, then it steps back a frame each frame and
    // ends on its first.
    return wipe->totalFrames();
}

bool DemoApp::startUnderManager(int index, rt::DisplayObjectPtr homeButton) {
    ctx.gameManager().playGame(index, homeButton ? std::move(homeButton) : rt::Clip::create());
    // Gives the manager ten frames to load and set up the game before the transition is ended. A
    // game that is not there by then makes the result false.
    t.frames(10);
    t.runtime.stage->dispatchEvent(Transitions::Transition_Over);
    return managerGameStarted();
}

bool DemoApp::managerGameStarted() {
    auto* game = ctx.gameManager().currentGame();
    return game && game->started();
}

bool DemoApp::waitForManagerToLeave() {
    auto& manager = ctx.gameManager();
    // 24 * 30 is 720 frames, which is 30 seconds at the frame rate of 24 set in the constructor.
    // The manager is asked again after the loop, so leaving on the very last frame still counts.
    for (int i = 0; i < 24 * 30 && manager.currentGame(); ++i) t.frames(1);
    return !manager.currentGame();
}

PlayReport DemoApp::play(BaseGame& game) {
    TestApp a = app();
    return playToGameOver(a, game);
}

PlayReport DemoApp::play() {
    TestApp a = app();
    return playToGameOver(a);
}

int DemoApp::currentPoint(const std::string& set) {
    auto record = t.runtime.store.get(ProgressRecord::kRecord);
    // No record, no such set in it, and a set without "CurrentPoint" all give -1, which cannot be
    // mistaken for an entry index.
    if (!record || !record->contains(set)) return -1;
    return (*record)[set].value("CurrentPoint", -1);
}

void DemoApp::expectLogWithout(std::initializer_list<const char*> fragments) {
    for (const auto& line : t.runtime.log.lines())
        for (const char* fragment : fragments) EXPECT_EQ(line.find(fragment), std::string::npos) << line;
}

}  // namespace gametest
