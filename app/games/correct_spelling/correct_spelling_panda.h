#pragma once

#include "app/games/correct_spelling/shooting_spelling_game.h"

// The panda and the cannon: three boxes rise into place, the cannon turns by the tapped box's name
// and fires; a right box plays its hit, the panda its right reaction; victories between the rounds
// only, "GameOver" straight after the third.
class CorrectSpelling_Panda : public ShootingSpellingGame {
  public:
    explicit CorrectSpelling_Panda(const GameKit& kit);

    static ShootingStyle style();
};
