#pragma once

#include "app/games/missing_letter/missing_letter_game.h"

// The missing-letter drag game of bottles, flowers and pineapples (and other art of the same bundle
// shape): a centred row of slots rising from mc.base, exactly three choices, the letter heard at
// pick-up, the star chime before the spell-out, "happy" for a choice with `extra`.
class Missing_BottlesAndFlowersAndPineapples : public MissingLetterGame {
  public:
    explicit Missing_BottlesAndFlowersAndPineapples(const GameKit& kit);

    static MissingLetterStyle style();
};
