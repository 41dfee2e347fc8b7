/*
 * Binds the three spelling game classes to their names in a registry.
 */
#include "app/games/spelling/register.h"

#include "app/game/game_registry.h"
#include "app/games/spelling/spell_bearcar_and_panda.h"
#include "app/games/spelling/spell_cupcake_and_woodlog_and_dogbone.h"
#include "app/games/spelling/spelling_rocket.h"

// A new game of the family is one line here.
void registerSpellingGames(GameRegistry& registry) {
    registry.add<Spell_BearcarAndPanda>("Spell_BearcarAndPanda");
    registry.add<Spell_CupcakeAndWoodlogAndDogbone>("Spell_CupcakeAndWoodlogAndDogbone");
    registry.add<Spelling_Rocket>("Spelling_Rocket");
}

std::set<std::string> spellingGameNames() {
    // The names come from the function above, so a game added there shows up here without a second
    // list.
    return GameRegistry::namesOf(registerSpellingGames);
}
