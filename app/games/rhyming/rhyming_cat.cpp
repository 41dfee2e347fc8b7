#include "app/games/rhyming/rhyming_cat.h"

Rhyming_Cat::Rhyming_Cat(const GameKit& kit) : RhymeRound(kit, style()) {}

// The round as the family defines it, nothing changed.
RhymeStyle Rhyming_Cat::style() {
    return RhymeStyle{};
}
