/*
 * Adds the missing-letter games to a registry, each class under a string name, and can list those
 * names.
 */
#include "app/games/missing_letter/register.h"

#include "app/game/game_registry.h"
#include "app/games/missing_letter/missing_bottles_and_flowers_and_pineapples.h"
#include "app/games/missing_letter/missing_caterpillar_and_eggs.h"

// A new game of the family is one line here.
void registerMissingLetterGames(GameRegistry& registry) {
    registry.add<Missing_BottlesAndFlowersAndPineapples>("Missing_BottlesAndFlowersAndPineapples");
    registry.add<Missing_CaterpillarAndEggs>("Missing_CaterpillarAndEggs");
}

// Passes the registering function itself, so the names cannot drift from the games added above.
std::set<std::string> missingLetterGameNames() {
    return GameRegistry::namesOf(registerMissingLetterGames);
}
