/*
 * Lists the letter sound games for the registry, each class under the name it is looked up by.
 */
#include "app/games/letter_sound/register.h"

#include "app/game/game_registry.h"
#include "app/games/letter_sound/catapult_fun_add.h"
#include "app/games/letter_sound/dancing_monster_add.h"
#include "app/games/letter_sound/missing_fishing.h"
#include "app/games/letter_sound/missing_push_the_crate.h"

// A new game of the family is one line here.
void registerLetterSoundGames(GameRegistry& registry) {
    registry.add<DancingMonster_add>("DancingMonster_add");
    registry.add<CatapultFun_add>("CatapultFun_add");
    registry.add<Missing_PushTheCrate>("Missing_PushTheCrate");
    registry.add<Missing_Fishing>("Missing_Fishing");
}

// The names come from running the registration function itself, so a game added above appears here
// without a second list.
std::set<std::string> letterSoundGameNames() {
    return GameRegistry::namesOf(registerLetterSoundGames);
}
