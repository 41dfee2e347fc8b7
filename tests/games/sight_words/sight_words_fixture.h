#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game/base_game.h"
#include "runtime/display/bundle.h"
#include "tests/app/app_fixture.h"
#include "tests/games/family_fixture.h"
#include "tests/games/game_driving.h"
#include "tests/games/game_player.h"

namespace gametest {

// Game bundles with exactly the children the sight-word games read.
struct BasketArt {
    int fruits = 2;
    bool basket = true;
};
struct ChestArt {
    int gems = 4;
    int slots = 6;  // per chest
};
struct BearArt {
    int bears = 5;
    int upFrames = 24;
    int whackFrames = 8;
};
std::string basketBundle(const BasketArt& art = {});
std::string chestBundle(const ChestArt& art = {});
std::string bearBundle(const BearArt& art = {});

inline constexpr int kWordMs = 600;
inline constexpr double kFruitY = 250;

// A headless app with the kit's bundles, the effects and the voices of the words the games show; a
// game is opened as the manager would: setHome, then "Transition_Over" to start it.
struct SightWordsFixture : FamilyFixture {
    SightWordsFixture();
    ~SightWordsFixture() override;

    template <typename Game>
    Game& open(const std::string& gameName, const std::string& bundleJson, std::vector<std::string> words,
               bool start = true) {
        return dynamic_cast<Game&>(openGame(gameName, bundleJson, std::move(words), start));
    }
    BaseGame& openGame(const std::string& gameName, const std::string& bundleJson,
                       std::vector<std::string> words, bool start);
    void startGame();
    void closeGame();
    BaseGame& game() { return *game_; }

    void dragOnto(const rt::DisplayObject& item, rt::Point to);

    int voiced(const std::string& word) const;

  private:
    std::unique_ptr<rt::Bundle> bundle_;
    std::vector<std::string> words_;
    std::unique_ptr<BaseGame> game_;
};

}  // namespace gametest
