// The demo data folder holds everything the app can ask for: every path entry's voices and, for every
// game that is built, a bundle with what the game reads; every fixed sound the code names.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "app/core/app_data.h"
#include "app/core/text.h"
#include "app/flow/app_root.h"
#include "app/flow/introvideo_handler.h"
#include "app/game/game_manager.h"
#include "app/game/game_registry.h"
#include "app/games/built_games.h"
#include "app/games/sight_words/sightwords_whacka_mole.h"
#include "app/kit/victory_anim_handler.h"
#include "app/screens/homescreen.h"
#include "app/screens/selection_screen.h"
#include "app/screens/sub_selection_screen.h"
#include "app/screens/transitions.h"
#include "app/sound/general_sounds.h"
#include "runtime/display/bundle.h"
#include "runtime/storage/files.h"
#include "tests/support/demo_data.h"

namespace {

using rt::testing::demoInstall;

// Games that voice neither the entry's letter pattern nor its words as they stand: a rhyme entry's words
// are pairs joined by "-", each half voiced.
const std::set<std::string> kNoLetterVoice = {"Optional_MemoryGame", "wordSearch", "Optional_wordConnect"};

// Games that play in mainAct itself rather than in mainAct.bg or a root bg, or in the root itself (the child
// named here stands for it).
const std::map<std::string, std::string> kPlayfield = {{"wordSearch", "mainAct"},
                                                       {"CorrectSpelling_BearJump", "bg2"}};

struct DemoDataTest : ::testing::Test {
    void SetUp() override {
        if (!std::filesystem::exists(demoInstall() / "Brimwick_Data/JSON/PathData.json"))
            GTEST_SKIP() << "no demo data in " << demoInstall();
        std::ifstream in(demoInstall() / "Brimwick_Data/JSON/PathData.json");
        path = nlohmann::json::parse(in);
    }
    bool exists(const std::string& dataPath) const { return files.exists(dataPath); }

    rt::Log log;
    rt::MainQueue queue;
    rt::Files files{demoInstall(), demoInstall() / "unused", log, queue};
    nlohmann::json path;
};

// Every entry speaks its instruction; the games built so far also speak each word and the target letters
// as they stand in the data (other games read their words in their own forms).
TEST_F(DemoDataTest, EveryPathEntryHasItsVoices) {
    GameRegistry registry;
    registerBuiltGames(registry);
    std::vector<std::string> missing;
    for (const auto& [set, entries] : path.items()) {
        for (const auto& e : entries) {
            std::string instruction = e["Instruction Sound"];
            if (!exists(AppData::InstructionSound + instruction)) missing.push_back(instruction);
            std::string names = e["GameName"];
            if (!registry.has(names.substr(names.rfind(',') + 1))) continue;
            const std::string game = names.substr(names.rfind(',') + 1);
            for (const auto& w : e["Words"]) {
                std::vector<std::string> voiced = {w.get<std::string>()};
                if (e["Type"] == "rhyming_words") {
                    std::stringstream halves(voiced.front());
                    voiced.clear();
                    for (std::string half; std::getline(halves, half, '-');) voiced.push_back(half);
                }
                for (const auto& v : voiced)
                    if (!exists(AppData::WordSound + text::lower(v) + ".mp3")) missing.push_back(v);
            }
            if (kNoLetterVoice.count(game)) continue;
            std::string letters = e["Alphabet"];
            // The rhyming games' endings in "Alphabet" are not voiced.
            if (e["Type"] != "rhyming_words" &&
                !exists(AppData::AlphabetSound + text::lower(letters) + "_Quorin.mp3"))
                missing.push_back(letters);
        }
    }
    EXPECT_THAT(missing, ::testing::IsEmpty());
}

TEST_F(DemoDataTest, EveryGameOfEveryEntryHasABundleWithItsPlayfield) {
    GameRegistry registry;
    registerBuiltGames(registry);
    int checked = 0, chained = 0;
    auto check = [&](const std::string& game, const std::string& file) {
        auto bytes = rt::Files::readAll(*files.resolve(file), rt::kMaxBundleBytes);
        ASSERT_TRUE(bytes) << file;
        auto doc = rt::parseBundle(*bytes);
        ASSERT_TRUE(std::holds_alternative<rt::BundleDocument>(doc)) << file;
        rt::Bundle bundle(std::get<rt::BundleDocument>(doc));
        ++checked;
        if (auto own = kPlayfield.find(game); own != kPlayfield.end()) {
            EXPECT_TRUE(bundle.child(own->second)) << file;
            return;
        }
        auto mainAct = std::dynamic_pointer_cast<rt::Clip>(bundle.child("mainAct"));
        // A few games take a root child "bg" as their playfield instead.
        if (!mainAct) {
            EXPECT_TRUE(bundle.child("bg")) << file;
            return;
        }
        mainAct->gotoAndStop(2);
        EXPECT_TRUE(mainAct->getChildByName("bg")) << file;
    };
    for (const auto& [set, entries] : path.items()) {
        for (const auto& e : entries) {
            std::vector<std::string> names;
            std::stringstream list(e["GameName"].get<std::string>());
            for (std::string name; std::getline(list, name, ',');) names.push_back(name);
            // A chain plays from its last name, in the entry's bundle; the others from the set's folder.
            const std::string first = names.back();
            if (registry.has(first))
                check(first,
                      std::string(AppData::BWKPath) + "GameSWFs/Set_1/" + e["SWFName"].get<std::string>());
            names.pop_back();
            for (const auto& later : names) {
                if (!registry.has(later)) continue;
                check(later,
                      std::string(AppData::BWKPath) + "GameSWFs/" + set + "/" + later + rt::kBundleExtension);
                ++chained;
            }
        }
    }
    EXPECT_GT(checked, 0);
    std::cout << "game bundles checked: " << checked << " (" << chained << " later games of chains)\n";
}

TEST_F(DemoDataTest, EveryFixedSoundTheCodeNamesExists) {
    std::vector<std::string> sounds = {AppRoot::kLogoSound, IntrovideoHandler::kNarration,
                                       Homescreen::kSettingsClick};
    auto sfx = [&](const std::string& name) { sounds.push_back(AppData::SFXSound + name + ".mp3"); };
    for (const char* n : GeneralSounds::kRight) sfx(n);
    for (const char* n : GeneralSounds::kWrong) sfx(n);
    for (const char* n : GeneralSounds::kStarChime) sfx(n);
    for (const char* n : GeneralSounds::kEating) sfx(n);
    sfx(GeneralSounds::kDrag);
    sounds.push_back(AppData::BGSound + std::string(GeneralSounds::kHomeMusic));
    for (const char* n : GeneralSounds::kGameMusic) sounds.push_back(AppData::BGSound + std::string(n));
    for (const char* n :
         {Transitions::kWipeSound, Transitions::kCharacterSound, VictoryAnimHandler::kSuccessSound})
        sounds.push_back(AppData::SFXSound + std::string(n));
    for (const char* n : AppData::AppreciationWords) sounds.push_back(AppData::OtherSound + std::string(n));
    for (const char* n :
         {GameManager::kNextClick, GameManager::kHomeClick, SelectionScreen::kSetClick,
          SelectionScreen::kBackClick, SubSelectionScreen::kTapClick, SubSelectionScreen::kBackClick,
          Homescreen::kPlayClick, Sightwords_WhackaMole::kHitSound})
        sounds.push_back(AppData::OtherSound + std::string(n));
    std::vector<std::string> missing;
    for (const auto& s : sounds)
        if (!exists(s)) missing.push_back(s);
    EXPECT_THAT(missing, ::testing::IsEmpty());
}

}  // namespace
