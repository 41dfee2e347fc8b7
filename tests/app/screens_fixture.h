#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/flow/app_root.h"
#include "app/game/base_game.h"
#include "tests/app/app_fixture.h"

namespace apptest {

// What the test games did, in order: "make:<name>", "setHome:<name>:<bundle tag>:<letter>:<words>",
// "start:<name>", "remove:<name>".
std::vector<std::string>& gameEvents();

// A game used only by the tests: it follows the contract and says what happened to it.
class TestGame : public BaseGame {
  public:
    TestGame(const GameKit& kit, std::string name);
    ~TestGame() override;
    // The last round is over.
    void finish() { gameOver(); }
    const std::string& name() const { return name_; }
    using BaseGame::container;
    using BaseGame::homeButton;
    using BaseGame::nextButton;
    using BaseGame::owner;
    using BaseGame::playSound;
    using BaseGame::words;

  protected:
    void setUp() override;
    void onStart() override;
    bool hasHintButton() const override { return false; }
    bool speaksAtStart() const override { return false; }
    void cleanUp() override;

  private:
    std::string name_;
};

// A game entry of the path data.
nlohmann::json entry(const std::string& gameName, const std::string& swf,
                     const std::string& transition = "Fox_Transition", const std::string& type = "begin",
                     const std::string& alphabet = "sh", std::vector<std::string> words = {"ship", "shop"});
// A path bundle: stars star_0 .. star_{stars-1} 300 apart from x = 200, boards, entry_0/entry_1 and the
// character, on a path `width` wide; `extra` children are added to the path.
std::string pathBundle(int stars, double width = 3000, nlohmann::json extra = nlohmann::json::array(),
                       std::vector<double> starX = {});

// The app on a small install folder: logo, a short intro, the home, selection and path screens, the
// transitions, the next button and the game bundles of a little path data, with test games for
// "Rhyming_Cat", "Missing_Fishing", "Rhyming_Bubbles" and "Sightword_TreasureBox".
//
// Set_1: 5 entries (0 Rhyming_Cat, 1 Missing_Fishing, 2 Rhyming_Cat, 3 "Optional_MemoryGame" which is
// not built, 4 Rhyming_Cat). Set_2: one chain "Rhyming_Cat,Rhyming_Bubbles,Sightword_TreasureBox" then
// Missing_Fishing. Set_3: 2 entries whose path bundle is missing.
struct ScreensFixture : AppFixture {
    ScreensFixture();

    void writePathData(const nlohmann::json& data);
    // Launches and waits for the home screen's bundle (the intro runs to its end).
    void launch();
    bool runUntil(const std::function<bool()>& done, int limitFrames = 3000);
    // Runs until no screen change is pending or running.
    bool settle(int limitFrames = 3000);
    bool tap(const std::string& path) { return t.driver.tap(path); }
    void ms(double n) { t.driver.advanceMs(n); }
    // Home, play, the set, its path shown and settled.
    void toPath(const std::string& set = "Set_1");
    // On the path of Set_1: the star tapped, the game set up and started.
    void toGame(int star);
    TestGame* game();
    nlohmann::json progress(const std::string& set) const;
    void storeProgress(const std::string& set, nlohmann::json value);
    int clicks(const char* file) const;

    AppRoot root{ctx};
    rt::Owner owner;
    int overs = 0;
};

}  // namespace apptest
