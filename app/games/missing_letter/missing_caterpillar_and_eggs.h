#pragma once

#include "app/games/missing_letter/missing_letter_game.h"

// The missing-letter drag game of the caterpillar and the eggs: slots where the bundle draws them in
// mc.body (from Targetobj1), as many choices as the bundle has, a blank that follows the target cell,
// a silent pick-up that jumps under the finger, the right sound and a pause before the spell-out.
class Missing_CaterpillarAndEggs : public MissingLetterGame {
  public:
    explicit Missing_CaterpillarAndEggs(const GameKit& kit);

    static MissingLetterStyle style();
};
