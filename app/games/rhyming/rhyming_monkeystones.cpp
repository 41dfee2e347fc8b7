/*
 * Hands RhymeRound three changed style fields; style() is static, so it can run before the base
 * exists.
 */
#include "app/games/rhyming/rhyming_monkeystones.h"

Rhyming_Monkeystones::Rhyming_Monkeystones(const GameKit& kit) : RhymeRound(kit, style()) {}

RhymeStyle Rhyming_Monkeystones::style() {
    RhymeStyle s;
    s.appear = RhymeStyle::Appear::Entrance;
    s.idleForAll = true;
    s.tapEffect = "RockBreak.mp3";
    return s;
}
