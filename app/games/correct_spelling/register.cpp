/*
 * Adds six spelling games to a GameRegistry, binding each class to the string key beside it, and
 * offers the same keys as a set.
 */
#include "app/games/correct_spelling/register.h"

#include "app/game/game_registry.h"
#include "app/games/correct_spelling/correct_spelling_bear_jump.h"
#include "app/games/correct_spelling/correct_spelling_cat_motorboat.h"
#include "app/games/correct_spelling/correct_spelling_fox_catapult.h"
#include "app/games/correct_spelling/correct_spelling_panda.h"
#include "app/games/correct_spelling/correct_spelling_plane.h"
#include "app/games/correct_spelling/sightwords_fox_jump.h"

// A new game of the family is one line here.
void registerCorrectSpellingGames(GameRegistry& registry) {
    registry.add<CorrectSpelling_Panda>("CorrectSpelling_Panda");
    registry.add<CorrectSpelling_FoxCatapult>("CorrectSpelling_FoxCatapult");
    registry.add<CorrectSpelling_CatMotorboat>("CorrectSpelling_CatMotorboat");
    registry.add<CorrectSpelling_Plane>("CorrectSpelling_Plane");
    registry.add<Sightwords_FoxJump>("Sightwords_FoxJump");
    registry.add<CorrectSpelling_BearJump>("CorrectSpelling_BearJump");
}

// Runs the registering function itself through namesOf() to get the names, so a line added above
// shows up here without a second list to keep in step.
std::set<std::string> correctSpellingGameNames() {
    return GameRegistry::namesOf(registerCorrectSpellingGames);
}
