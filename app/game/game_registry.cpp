/*
 * Turns a game name into a fresh game through two tables: a fixed list of permitted names and a
 * map from name to factory. Adding checks the name against the list, so creating needs only the
 * map, and a permitted name without a factory yields null.
 */
#include "app/game/game_registry.h"

#include <algorithm>

#include "app/game/base_game.h"

// Keep the size equal to the number of strings: a shorter list still compiles, fills up with null
// pointers, and isGameName would compare a string with null.
const std::array<const char*, 26> GameRegistry::kNames = {
    "Missing_BottlesAndFlowersAndPineapples",
    "Optional_MemoryGame",
    "Spell_CupcakeAndWoodlogAndDogbone",
    "Spell_BearcarAndPanda",
    "Missing_PushTheCrate",
    "Sightwords_WhackaMole",
    "CorrectSpelling_BearJump",
    "wordSearch",
    "Optional_wordConnect",
    "CatapultFun_add",
    "DancingMonster_add",
    "CorrectSpelling_Plane",
    "Sightwords_FoxJump",
    "Rhyming_Bubbles",
    "Missing_CaterpillarAndEggs",
    "Rhyming_Monkeystones",
    "CorrectSpelling_FoxCatapult",
    "Spelling_Rocket",
    "Missing_Fishing",
    "Rhyming_DogBoat",
    "Rhyming_Cat",
    "Rhyming_BearUnderwater",
    "Sightword_AppleBasket",
    "CorrectSpelling_Panda",
    "CorrectSpelling_CatMotorboat",
    "Sightword_TreasureBox",
};

bool GameRegistry::isGameName(const std::string& name) {
    return std::any_of(kNames.begin(), kNames.end(), [&](const char* n) { return name == n; });
}

// An empty factory is refused here because calling it in create would throw.
bool GameRegistry::add(const std::string& name, Factory factory) {
    if (!isGameName(name) || !factory) return false;
    factories_[name] = std::move(factory);
    return true;
}

std::unique_ptr<BaseGame> GameRegistry::create(const std::string& name, AppContext& ctx) const {
    auto it = factories_.find(name);
    if (it == factories_.end()) return nullptr;
    return it->second(ctx);
}
