#pragma once

#include "app/games/rhyming/rhyme_round.h"

// The rhyme round in its plainest form: cards on the root child "bg" that fade in at the deal, a cat that
// reacts to right and wrong taps.
class Rhyming_Cat : public RhymeRound {
  public:
    explicit Rhyming_Cat(const GameKit& kit);

    static RhymeStyle style();
};
