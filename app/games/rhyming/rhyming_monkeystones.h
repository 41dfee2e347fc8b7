#pragma once

#include "app/games/rhyming/rhyme_round.h"

// The rhyme round on stones: each round the monkey's entrance plays first and its end deals the words at
// once; a right stone breaks with a rock sound.
class Rhyming_Monkeystones : public RhymeRound {
  public:
    explicit Rhyming_Monkeystones(const GameKit& kit);

    static RhymeStyle style();
};
