#pragma once

#include "app/games/spelling/letter_block_game.h"

// The letter-block game of a character that drives or walks in and out (the bear in its car, the
// panda): eight blocks, the letters on the blocks' mc, and an exit by "walkingAnimation" or a walk.
class Spell_BearcarAndPanda : public LetterBlockGame {
  public:
    explicit Spell_BearcarAndPanda(const GameKit& kit);

    static LetterBlockStyle style();
};
