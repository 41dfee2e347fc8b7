/*
 * Chooses the settings under which the shared missing-letter game runs for this bundle and hands
 * them to the base constructor; the rounds themselves are played entirely by the base class.
 */
#include "app/games/missing_letter/missing_caterpillar_and_eggs.h"

Missing_CaterpillarAndEggs::Missing_CaterpillarAndEggs(const GameKit& kit)
    : MissingLetterGame(kit, style()) {}

MissingLetterStyle Missing_CaterpillarAndEggs::style() {
    MissingLetterStyle s;
    s.slotsInBody = true;
    s.firstSlot = 1;
    s.centredRow = false;
    s.baseClips = true;
    s.headScalesPickUp = true;
    // With this set, takeChoices() never reads fixedChoices, so that one keeps its default.
    s.everyObjClip = true;
    s.choicesToFrameOne = true;
    s.blank = missing_letter::BlankRule::OnlyCellFirst;
    s.voicedPickUp = false;
    s.idleEveryRound = false;
    s.happyOnExtra = false;
    s.wrongHoldsInput = true;
    s.victoryReaction = false;
    s.starChime = false;
    s.spellDelayMs = 1000;
    s.starLabel = "yellowcircularstars";
    s.relativeSpellScale = false;
    s.spellStopsVoice = false;
    s.victoryAfterWordVoice = true;
    return s;
}
