/*
 * The constructor passes RhymeRound the static style(), so everything special to this round is a
 * value in that struct.
 */
#include "app/games/rhyming/rhyming_bear_underwater.h"

Rhyming_BearUnderwater::Rhyming_BearUnderwater(const GameKit& kit) : RhymeRound(kit, style()) {}

RhymeStyle Rhyming_BearUnderwater::style() {
    RhymeStyle s;
    s.mainAct = true;
    s.fadeInSeconds = 1;
    s.tapsAfterFadeIn = true;
    s.animalIdleAtDeal = false;
    s.rightInner = "mc";
    s.wrongLabel = nullptr;
    return s;
}
