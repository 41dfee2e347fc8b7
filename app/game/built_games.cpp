#include "app/game/game_registry.h"
#include "app/games/letter_sound/catapult_fun_add.h"
#include "app/games/letter_sound/dancing_monster_add.h"
#include "app/games/letter_sound/missing_fishing.h"
#include "app/games/letter_sound/missing_push_the_crate.h"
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
    registry.add<DancingMonster_add>("DancingMonster_add");
    registry.add<CatapultFun_add>("CatapultFun_add");
    registry.add<Missing_PushTheCrate>("Missing_PushTheCrate");
    registry.add<Missing_Fishing>("Missing_Fishing");
    registry.add<Optional_MemoryGame>("Optional_MemoryGame");
    registry.add<Optional_wordConnect>("Optional_wordConnect");
    registry.add<wordSearch>("wordSearch");
    registry.add<Sightword_AppleBasket>("Sightword_AppleBasket");
    registry.add<Sightword_TreasureBox>("Sightword_TreasureBox");
    registry.add<Sightwords_WhackaMole>("Sightwords_WhackaMole");
}
