#pragma once

#include "app/games/rhyming/rhyme_round.h"

// The rhyme round on bubbles that an animal blows: its intro, then its blow carries the word bubbles along
// unseen until they settle; a right bubble bursts with a pop and the right sound comes at the burst's end.
class Rhyming_Bubbles : public RhymeRound {
  public:
    explicit Rhyming_Bubbles(const GameKit& kit);

    static RhymeStyle style();
};
