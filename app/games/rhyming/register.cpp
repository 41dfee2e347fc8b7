/*
 * Ties each rhyming game class to the string it is registered under, and derives the set of names
 * from that same registration.
 */
#include "app/games/rhyming/register.h"

#include "app/game/game_registry.h"
#include "app/games/rhyming/rhyming_bear_underwater.h"
#include "app/games/rhyming/rhyming_bubbles.h"
#include "app/games/rhyming/rhyming_cat.h"
#include "app/games/rhyming/rhyming_dog_boat.h"
#include "app/games/rhyming/rhyming_monkeystones.h"

// A new game of the family is one line here.
void registerRhymingGames(GameRegistry& registry) {
    registry.add<Rhyming_Cat>("Rhyming_Cat");
    registry.add<Rhyming_DogBoat>("Rhyming_DogBoat");
    registry.add<Rhyming_Monkeystones>("Rhyming_Monkeystones");
    registry.add<Rhyming_Bubbles>("Rhyming_Bubbles");
    registry.add<Rhyming_BearUnderwater>("Rhyming_BearUnderwater");
}

std::set<std::string> rhymingGameNames() {
    // The registering function itself is passed, so a game added there shows up here with no
    // second list to maintain.
    return GameRegistry::namesOf(registerRhymingGames);
}
