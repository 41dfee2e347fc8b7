#include "app/game/game_registry.h"
#include "app/games/missing_letter/missing_bottles_and_flowers_and_pineapples.h"
#include "app/games/missing_letter/missing_caterpillar_and_eggs.h"
#include "app/games/puzzles/optional_memory_game.h"
#include "app/games/puzzles/optional_word_connect.h"
#include "app/games/puzzles/word_search.h"
#include "app/games/sight_words/sightword_apple_basket.h"
#include "app/games/sight_words/sightword_treasure_box.h"
#include "app/games/sight_words/sightwords_whacka_mole.h"

// The games, one line each, as they are built.
void registerBuiltGames(GameRegistry& registry) {
    registry.add<Missing_BottlesAndFlowersAndPineapples>("Missing_BottlesAndFlowersAndPineapples");
    registry.add<Missing_CaterpillarAndEggs>("Missing_CaterpillarAndEggs");
    registry.add<Optional_MemoryGame>("Optional_MemoryGame");
    registry.add<Optional_wordConnect>("Optional_wordConnect");
    registry.add<wordSearch>("wordSearch");
    registry.add<Sightword_AppleBasket>("Sightword_AppleBasket");
    registry.add<Sightword_TreasureBox>("Sightword_TreasureBox");
    registry.add<Sightwords_WhackaMole>("Sightwords_WhackaMole");
}
