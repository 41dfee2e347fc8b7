#pragma once

#include "app/games/rhyming/rhyme_round.h"

// The rhyme round on boats in mainAct.bg; after a wrong tap the taps come back as soon as either the shake or
// the dog's reaction has ended.
class Rhyming_DogBoat : public RhymeRound {
  public:
    explicit Rhyming_DogBoat(const GameKit& kit);

    static RhymeStyle style();
};
