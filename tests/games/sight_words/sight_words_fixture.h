#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/app_fixture.h"
#include "tests/games/family_fixture.h"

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

    template <typename Game>
    Game& open(const std::string& gameName, const std::string& bundleJson, std::vector<std::string> words,
               bool start = true) {
        return openOn<Game>(gameName, fixtureBundle(bundleJson), "x", std::move(words), "sight", start);
    }

    void dragOnto(const rt::DisplayObject& item, rt::Point to);

    int voiced(const std::string& word) const;
};

}  // namespace gametest
