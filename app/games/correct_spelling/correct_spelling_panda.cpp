/*
 * Runs ShootingSpellingGame with each style field at its default value.
 */
#include "app/games/correct_spelling/correct_spelling_panda.h"

CorrectSpelling_Panda::CorrectSpelling_Panda(AppContext& ctx) : ShootingSpellingGame(ctx, style()) {}

ShootingStyle CorrectSpelling_Panda::style() {
    return ShootingStyle{};
}
