/*
 * Plays the shared shooting game with every style field at its default.
 */
#include "app/games/correct_spelling/correct_spelling_panda.h"

CorrectSpelling_Panda::CorrectSpelling_Panda(const GameKit& kit) : ShootingSpellingGame(kit, style()) {}

ShootingStyle CorrectSpelling_Panda::style() {
    return ShootingStyle{};
}
