/*
 * Fixes the settings of a letter-block game: the constructor hands its base the result of style(),
 * which is static and so needs no finished object.
 */
#include "app/games/spelling/spell_cupcake_and_woodlog_and_dogbone.h"

Spell_CupcakeAndWoodlogAndDogbone::Spell_CupcakeAndWoodlogAndDogbone(const GameKit& kit)
    : LetterBlockGame(kit, style()) {}

LetterBlockStyle Spell_CupcakeAndWoodlogAndDogbone::style() {
    LetterBlockStyle s;
    s.board = spelling::Board::FiveBlocks;
    s.lettersInBlockMc = false;
    s.walkInRestartsMc = false;
    s.idleAfterRight = false;
    s.characterToFront = false;
    s.eatsTreat = true;
    return s;
}
