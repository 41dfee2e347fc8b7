/*
 * Builds the shared rhyme round with two style fields changed from their defaults.
 */
#include "app/games/rhyming/rhyming_dog_boat.h"

Rhyming_DogBoat::Rhyming_DogBoat(const GameKit& kit) : RhymeRound(kit, style()) {}

RhymeStyle Rhyming_DogBoat::style() {
    RhymeStyle s;
    s.mainAct = true;
    s.tapsBackOnWrongReaction = true;
    return s;
}
