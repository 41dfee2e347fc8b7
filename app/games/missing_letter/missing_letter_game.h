#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/game/base_game.h"
#include "app/games/missing_letter/missing_letter_rules.h"
#include "app/kit/character_reaction.h"
#include "app/kit/choice_set.h"
#include "app/kit/drag_piece.h"
#include "app/kit/spell_out.h"

// Where the two games of the family part ways; each game fills it in once.
struct MissingLetterStyle {
    // Slots: children of bg.mc (or of bg.mc.body) named "Targetobj" + number, from `firstSlot` on.
    bool slotsInBody = false;
    int firstSlot = 0;
    // Laid out in a row centred on mc.base and rising from base.y, scale 1; else left as authored.
    bool centredRow = true;
    // body.base's base0, base1, ... shown up to the number of cells.
    bool baseClips = false;
    // With mc.head present, a picked-up clip takes slot 0's scale / 1.2.
    bool headScalesPickUp = false;

    // Choices: every "obj" + number child of bg, else exactly obj0..obj2.
    bool everyObjClip = false;
    int fixedChoices = 3;
    // Each choice clip goes to frame 1 when it gets its letter.
    bool choicesToFrameOne = false;
    missing_letter::BlankRule blank = missing_letter::BlankRule::ByType;

    // Pick-up: the letter's voice, only that clip stops listening, `water` hidden (obj2 tilted) or
    // `extra` hidden and both shown again on release. Else: silent, every clip stops listening, the
    // clip jumps under the pointer, `water` hidden for good.
    bool voicedPickUp = true;

    // The character sent to its idle frame at every round build (else at set-up only).
    bool idleEveryRound = true;
    // A right drop of a clip with `extra` loops "happy" until the next round or the "victory" reaction.
    bool happyOnExtra = true;
    // "wrong" is always played and the other clips wait for its end before they listen again.
    bool wrongHoldsInput = false;
    // "victory" after the last word, when the character has it; the victory animation follows its end.
    bool victoryReaction = true;

    // Right drop: the star chime whose end starts the spell-out; else the right sound and a wait.
    bool starChime = true;
    double spellDelayMs = 1000;
    const char* starLabel = "multicolorcircular";

    // Spell-out: grow to 1.2 x the slot's scale and back to it (else to 1.2 and back to 1); stop the
    // previous letter voice; start the victory when the word voice ends (else with it).
    bool relativeSpellScale = true;
    bool spellStopsVoice = true;
    bool victoryAfterWordVoice = false;
};

// The family of missing-letter drag games: the word of the round stands as a row of letter slots with
// the target missing; the child drags the target, chosen among a few letters, into the empty slot; the
// word is spelled out slot by slot and spoken, the victory plays, the next word follows; "GameOver"
// after the last. The bundle: mainAct.bg with `char`, the choice clips objN (each with `txt`,
// `hitArea`, maybe `water` or `extra`) and `mc` holding `base` and the slots TargetobjN (`txt`; frame 1
// filled, frame 2 empty).
class MissingLetterGame : public BaseGame {
  public:
    MissingLetterGame(const GameKit& kit, MissingLetterStyle style);
    ~MissingLetterGame() override;

    // The state of the running round, for tests and players.
    const std::string& target() const { return target_; }
    const std::string& word() const { return word_; }
    const missing_letter::Cells& cells() const { return cells_; }
    const std::vector<std::string>& choices() const { return choices_; }
    const std::vector<rt::ClipPtr>& slots() const { return slots_; }
    const std::vector<rt::ClipPtr>& choiceClips() const { return choiceClips_; }
    rt::ClipPtr blankSlot() const { return blank_ ? slots_[*blank_] : nullptr; }
    std::optional<std::size_t> blankIndex() const { return blank_; }
    // Rounds begun so far (the running round's number).
    int roundsBegun() const { return gameCounter_; }
    // The round could be built: cells, enough slots, a blank slot and the target among the choices.
    bool playable() const { return playable_; }
    // The right drop of the round has been made (input stays off until the next round).
    bool solved() const { return solved_; }
    const rt::ClipPtr& character() const { return char_; }
    const std::vector<std::string>& charLabels() const { return charLabels_; }
    const rt::ClipPtr& playfield() const { return bg_; }

  protected:
    void setUp() override;
    void firstRound() override;
    bool hasHintButton() const override { return true; }
    std::string roundWord() const override { return word_; }
    void cleanUp() override;

  private:
    void hideRound();
    void buildRound();
    bool takeChoices();
    bool takeSlots();
    void layRow();

    bool pickUp(const rt::ClipPtr& clip, rt::PointerEvent& event);
    void release(const rt::ClipPtr& clip);
    bool rightDrop(const rt::ClipPtr& clip) const;
    void right(const rt::ClipPtr& clip);
    void wrong(const rt::ClipPtr& clip);
    // Shows the part a voiced pick-up hid, and stands the clip tilted with its water up again.
    void restoreParts(const rt::ClipPtr& clip);

    // The character's reaction: its `mc` plays from the label (with `loop`, until the next reaction or
    // round); a label or mc the character lacks is logged and `then` runs at once.
    void react(const std::string& label, std::function<void()> then = {}, bool loop = false);
    bool hasLabel(const std::string& label) const;

    void startSpellOut();
    void roundEnded();
    void iteration();
    // The victory animation, then the next round or (`more` false) "GameOver".
    void playVictory(bool more);
    void nextRound();

    void playLetter(const std::string& cellText, bool stopPrevious);

    MissingLetterStyle style_;

    rt::ClipPtr mainAct_, bg_, char_;
    rt::ContainerPtr slotHolder_;  // mc, or mc.body
    rt::DisplayObjectPtr base_;    // mc.base
    rt::DisplayObjectPtr head_;    // mc.head
    std::vector<std::string> charLabels_;
    std::string target_, type_;
    int gameCounter_ = 0;
    std::map<const rt::DisplayObject*, double> authoredY_;

    // The round.
    std::string word_;
    missing_letter::Cells cells_;
    std::vector<std::string> choices_;
    std::vector<rt::ClipPtr> slots_, choiceClips_;
    std::optional<std::size_t> blank_;
    bool playable_ = false;
    bool solved_ = false;
    bool spellStarted_ = false;
    rt::ClipPtr lastDropped_;

    // The kit pieces, all registering for the game's owner.
    CharacterReaction reaction_;
    ChoiceSet choiceSet_;
    DragPiece drag_;
    SpellOut spellOut_;

    rt::TimerId spellTimer_ = 0;
    int letterVoice_ = 0;  // stopped before the next where the style says so; the base stops all at teardown
};
