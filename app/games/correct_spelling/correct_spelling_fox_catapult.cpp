/*
 * Gives the shared shooting game its settings: style() starts from the defaults and overrides some
 * fields, and is static because the base initializer runs it.
 */
#include "app/games/correct_spelling/correct_spelling_fox_catapult.h"

CorrectSpelling_FoxCatapult::CorrectSpelling_FoxCatapult(const GameKit& kit)
    : ShootingSpellingGame(kit, style()) {}

ShootingStyle CorrectSpelling_FoxCatapult::style() {
    ShootingStyle s;
    s.mainAct = true;
    s.choices = "bubbles";
    s.textBox = true;
    s.cannon = false;
    s.rise = false;
    s.handAtStart = false;
    s.starBurst = false;
    s.victoryEveryRound = true;
    s.shakeDelay = 0.2;
    s.shakeGivesTapsBack = true;
    s.idleLoop = true;
    return s;
}
