/*
 * Fills the registry with the classes a game can be made from, each under a text key.
 * GameManager::createClassInstance passes a name from the path data to the registry's create,
 * which gives back the game as a BaseGame. A name that yields no game is logged there, no bundle
 * is loaded for it, and the screen stands with the home button alone. The key is therefore data as
 * much as code: renaming a class is free, but changing its string cuts off the path entries that
 * use it.
 */
#include "app/game/game_registry.h"
#include "app/games/correct_spelling/correct_spelling_cat_motorboat.h"
#include "app/games/correct_spelling/correct_spelling_fox_catapult.h"
#include "app/games/correct_spelling/correct_spelling_panda.h"
#include "app/games/correct_spelling/correct_spelling_plane.h"
#include "app/games/correct_spelling/sightwords_fox_jump.h"
#include "app/games/letter_sound/catapult_fun_add.h"
#include "app/games/letter_sound/dancing_monster_add.h"
#include "app/games/letter_sound/missing_fishing.h"
#include "app/games/letter_sound/missing_push_the_crate.h"
#include "app/games/missing_letter/missing_bottles_and_flowers_and_pineapples.h"
#include "app/games/missing_letter/missing_caterpillar_and_eggs.h"
#include "app/games/puzzles/optional_memory_game.h"
#include "app/games/puzzles/optional_word_connect.h"
#include "app/games/puzzles/word_search.h"
#include "app/games/rhyming/rhyming_bear_underwater.h"
#include "app/games/rhyming/rhyming_bubbles.h"
#include "app/games/rhyming/rhyming_cat.h"
#include "app/games/rhyming/rhyming_dog_boat.h"
#include "app/games/rhyming/rhyming_monkeystones.h"
#include "app/games/sight_words/sightword_apple_basket.h"
#include "app/games/sight_words/sightword_treasure_box.h"
#include "app/games/sight_words/sightwords_whacka_mole.h"
#include "app/games/spelling/spell_bearcar_and_panda.h"
#include "app/games/spelling/spell_cupcake_and_woodlog_and_dogbone.h"
#include "app/games/spelling/spelling_rocket.h"

// The games, one line each, as they are built.
void registerBuiltGames(GameRegistry& registry) {
    registry.add<Missing_BottlesAndFlowersAndPineapples>("Missing_BottlesAndFlowersAndPineapples");
    registry.add<Missing_CaterpillarAndEggs>("Missing_CaterpillarAndEggs");
    registry.add<DancingMonster_add>("DancingMonster_add");
    registry.add<CatapultFun_add>("CatapultFun_add");
    registry.add<Missing_PushTheCrate>("Missing_PushTheCrate");
    registry.add<Missing_Fishing>("Missing_Fishing");
    // In a chain the key also names the bundle, since GameManager adds only the bundle extension
    // to it. An entry "Rhyming_Cat,Rhyming_DogBoat" is split at the comma into two keys;
    // Rhyming_DogBoat is made first, from the bundle of that name, and Rhyming_Cat follows. The
    // split trims nothing, so a space after the comma would become part of the key.
    registry.add<Rhyming_Cat>("Rhyming_Cat");
    registry.add<Rhyming_DogBoat>("Rhyming_DogBoat");
    registry.add<Rhyming_Monkeystones>("Rhyming_Monkeystones");
    registry.add<Rhyming_Bubbles>("Rhyming_Bubbles");
    registry.add<Rhyming_BearUnderwater>("Rhyming_BearUnderwater");
    registry.add<CorrectSpelling_Panda>("CorrectSpelling_Panda");
    registry.add<CorrectSpelling_FoxCatapult>("CorrectSpelling_FoxCatapult");
    registry.add<CorrectSpelling_CatMotorboat>("CorrectSpelling_CatMotorboat");
    registry.add<Optional_MemoryGame>("Optional_MemoryGame");
    registry.add<Optional_wordConnect>("Optional_wordConnect");
    registry.add<wordSearch>("wordSearch");
    registry.add<Sightword_AppleBasket>("Sightword_AppleBasket");
    registry.add<Sightword_TreasureBox>("Sightword_TreasureBox");
    registry.add<Sightwords_WhackaMole>("Sightwords_WhackaMole");
    registry.add<Spell_BearcarAndPanda>("Spell_BearcarAndPanda");
    registry.add<Spell_CupcakeAndWoodlogAndDogbone>("Spell_CupcakeAndWoodlogAndDogbone");
    registry.add<Spelling_Rocket>("Spelling_Rocket");
    registry.add<CorrectSpelling_Plane>("CorrectSpelling_Plane");
    registry.add<Sightwords_FoxJump>("Sightwords_FoxJump");
}
