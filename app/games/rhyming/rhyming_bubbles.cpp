/*
 * The two right-sound switches belong together: the first silences the tap, the second moves the
 * sound to the burst's end.
 */
#include "app/games/rhyming/rhyming_bubbles.h"

Rhyming_Bubbles::Rhyming_Bubbles(const GameKit& kit) : RhymeRound(kit, style()) {}

RhymeStyle Rhyming_Bubbles::style() {
    RhymeStyle s;
    s.mainAct = true;
    s.appear = RhymeStyle::Appear::Blow;
    s.fadeOutSeconds = 1;
    s.rightSoundAtTap = false;
    s.tapEffect = "BubbleBurst1.mp3";
    s.rightSoundAtBurstEnd = true;
    s.rightLabel = "Right";
    return s;
}
