/*
 * Sets up a missing-letter game purely through a style; the play itself is left to
 * MissingLetterGame.
 */
#include "app/games/missing_letter/missing_bottles_and_flowers_and_pineapples.h"

Missing_BottlesAndFlowersAndPineapples::Missing_BottlesAndFlowersAndPineapples(const GameKit& kit)
    : MissingLetterGame(kit, style()) {}

// Runs while the base class is still being built, so it must not read any state of the object.
// Fields not set here keep the defaults of MissingLetterStyle.
MissingLetterStyle Missing_BottlesAndFlowersAndPineapples::style() {
    MissingLetterStyle s;
    s.slotsInBody = false;
    s.firstSlot = 0;
    s.centredRow = true;
    s.baseClips = false;
    s.headScalesPickUp = false;
    s.everyObjClip = false;
    s.fixedChoices = 3;
    s.choicesToFrameOne = false;
    s.blank = missing_letter::BlankRule::ByType;
    s.voicedPickUp = true;
    s.idleEveryRound = true;
    s.happyOnExtra = true;
    s.wrongHoldsInput = false;
    s.victoryReaction = true;
    s.starChime = true;
    s.starLabel = "multicolorcircular";
    s.relativeSpellScale = true;
    s.spellStopsVoice = true;
    s.victoryAfterWordVoice = false;
    return s;
}
