#pragma once

#include "app/games/rhyming/rhyme_round.h"

// The rhyme round on bubbles under water that fade in over a second before they take taps; the bear reacts to
// right answers only.
class Rhyming_BearUnderwater : public RhymeRound {
  public:
    explicit Rhyming_BearUnderwater(const GameKit& kit);

    static RhymeStyle style();
};
