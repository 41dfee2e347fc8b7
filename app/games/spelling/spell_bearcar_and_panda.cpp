/*
 * Runs the shared letter-block game with the default style unchanged.
 */
#include "app/games/spelling/spell_bearcar_and_panda.h"

Spell_BearcarAndPanda::Spell_BearcarAndPanda(const GameKit& kit) : LetterBlockGame(kit, style()) {}

// Static, because the constructor calls it before the base exists.
LetterBlockStyle Spell_BearcarAndPanda::style() {
    return LetterBlockStyle{};
}
