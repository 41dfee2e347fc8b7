/*
 * Sets up the shared vowel-team game with two distractors and fruit; style() is static because the
 * base constructor takes its result.
 */
#include "app/games/letter_sound/catapult_fun_add.h"

CatapultFun_add::CatapultFun_add(const GameKit& kit) : VowelTeamGame(kit, style()) {}

VowelTeamStyle CatapultFun_add::style() {
    VowelTeamStyle s;
    s.distractors = 2;
    s.placesHomeButton = true;
    s.answersByCount = false;
    s.fruit = true;
    s.rightLabel = "right";
    s.afterRightLabel = "dance";
    s.wrongLabel = "wrong";
    return s;
}
