#pragma once

#include "app/games/spelling/letter_block_game.h"

// The letter-block game of a character that walks to a treat, eats it and walks off (the dog and its
// bone, the cupcake, the wood log): five blocks, the guide letters on the blocks' own txt.
class Spell_CupcakeAndWoodlogAndDogbone : public LetterBlockGame {
  public:
    explicit Spell_CupcakeAndWoodlogAndDogbone(const GameKit& kit);

    static LetterBlockStyle style();
};
