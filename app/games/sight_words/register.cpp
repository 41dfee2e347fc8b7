/*
 * Ties each sight-words game class to its registered name. The set of names is drawn from the
 * registering function itself, so a game added there appears in both without a second list.
 */
#include "app/games/sight_words/register.h"

#include "app/game/game_registry.h"
#include "app/games/sight_words/sightword_apple_basket.h"
#include "app/games/sight_words/sightword_treasure_box.h"
#include "app/games/sight_words/sightwords_whacka_mole.h"

// A new game of the family is one line here.
void registerSightWordsGames(GameRegistry& registry) {
    registry.add<Sightword_AppleBasket>("Sightword_AppleBasket");
    registry.add<Sightword_TreasureBox>("Sightword_TreasureBox");
    registry.add<Sightwords_WhackaMole>("Sightwords_WhackaMole");
}

std::set<std::string> sightWordsGameNames() {
    return GameRegistry::namesOf(registerSightWordsGames);
}
