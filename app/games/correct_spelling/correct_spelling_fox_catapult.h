#pragma once

#include "app/games/correct_spelling/shooting_spelling_game.h"

// The fox and the catapult: word bubbles grow into place, the fox throws a rock at the tapped bubble's
// left edge; a right bubble bursts; a victory after every round, the third one's end sending
// "GameOver". A wrong answer counts twice towards the hint's pulse.
class CorrectSpelling_FoxCatapult : public ShootingSpellingGame {
  public:
    explicit CorrectSpelling_FoxCatapult(const GameKit& kit);

    static ShootingStyle style();
};
