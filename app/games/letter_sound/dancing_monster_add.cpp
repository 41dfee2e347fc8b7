/*
 * Sets up the shared vowel-team game with three distractors, answers by count and no fruit,
 * through the base constructor.
 */
#include "app/games/letter_sound/dancing_monster_add.h"

DancingMonster_add::DancingMonster_add(const GameKit& kit) : VowelTeamGame(kit, style()) {}

VowelTeamStyle DancingMonster_add::style() {
    VowelTeamStyle s;
    s.distractors = 3;
    s.placesHomeButton = false;
    s.answersByCount = true;
    s.fruit = false;
    s.rightLabel = "right";
    s.afterRightLabel = "finish";
    s.wrongLabel = "no1";
    return s;
}
