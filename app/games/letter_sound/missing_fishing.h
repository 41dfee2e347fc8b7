#pragma once

#include <string>
#include <vector>

#include "app/game/base_game.h"
#include "app/games/letter_sound/letter_sound_rules.h"
#include "app/kit/character_reaction.h"
#include "app/kit/choice_set.h"
#include "app/kit/drag_piece.h"
#include "app/kit/spell_out.h"
#include "runtime/display/shape.h"

// The fishing game, the fishing member of the missing-letter games: the word stands in a row of letter
// slots with the target missing; three fish carry the target and two distractors. The child drags the
// hook onto the right fish, or taps it and the hook flies there; the catch fills the gap, the line pulls
// back, the monster pulls the fish in, the word is spelled out and spoken. Three words in random order,
// the victory after the first two, "GameOver" at once after the third. The bundle: mainAct.bg with
// bg.bg (the slots txt0..), `boat` (pnt1, and the hook pnt2 with its inner `hook`; frame k + 1 of pnt2
// holds a fish of kind k), `aniBoat` (frame 2 the pull with aan.aniMonster and its pullFish, frame 4 the
// spell-out look, "Wrong Ans" with `inside`) and fish1 .. fish6 (each an inner `fish` of seven kinds
// with `txt`).
class Missing_Fishing : public BaseGame {
  public:
    static constexpr std::size_t kRounds = 3;
    static constexpr std::size_t kRoundFish = 3;
    static constexpr int kFishKinds = 7;
    static constexpr double kFlightSeconds = 1.0;
    static constexpr int kPullFrom = 7;
    static constexpr double kSpellScale = 1.3, kSpellRest = 0.8, kSpellSeconds = 1.2;

    explicit Missing_Fishing(const GameKit& kit);
    ~Missing_Fishing() override;

    // The state of the running round, for tests and players.
    const std::string& target() const { return target_; }
    const std::string& word() const { return word_; }
    const std::vector<rt::ClipPtr>& slots() const { return slots_; }
    const std::vector<rt::ClipPtr>& roundFish() const { return roundFish_; }
    const std::vector<std::size_t>& blank() const { return blank_; }
    static std::string fishText(const rt::DisplayObjectPtr& fish);
    bool fishTappable(const rt::ClipPtr& fish) const;
    const rt::ClipPtr& hook() const { return hook_; }
    const rt::ClipPtr& boat() const { return boat_; }
    const rt::ClipPtr& aniBoat() const { return aniBoat_; }
    bool canGrab() const;
    bool retracting() const { return motion_.retracting; }
    bool flying() const { return flying_; }
    bool wrongWaiting() const { return wrongWaiting_; }
    bool rightWaiting() const { return rightWaiting_; }
    const letter_sound::HookMotion& motion() const { return motion_; }
    const std::shared_ptr<rt::Shape>& line() const { return line_; }
    int roundsFinished() const { return counter_; }
    int roundsBegun() const { return begun_; }
    bool solved() const { return solved_; }
    const std::vector<std::string>& playedWords() const { return words_; }
    const rt::ClipPtr& playfield() const { return bg_; }

  protected:
    void setUp() override;
    void firstRound() override;
    bool hasHintButton() const override { return true; }
    std::string roundWord() const override { return word_; }
    void cleanUp() override;

  private:
    void hideFish();
    void buildRound();
    void setOut();
    void setFishTaps(bool on);
    void onEnter();
    void drawLine();
    void hookHome();
    bool grabbed(rt::PointerEvent& event);
    void released(rt::PointerEvent& event);
    // The release rule; true when the hook was put home at once.
    bool releaseHook();
    void testFish();
    void tapped(std::size_t index);
    void caught(const rt::ClipPtr& fish);
    void wrongReaction();
    void pull();
    void startSpellOut();
    void spelled();
    void nextRound();
    void resetPull();
    rt::ClipPtr aniMonster() const;

    DragPiece drag_;
    ChoiceSet fishTaps_;
    CharacterReaction boatReaction_;
    SpellOut spellOut_;

    rt::ClipPtr mainAct_, bg_, row_, boat_, pnt1_, hook_, aniBoat_;
    std::shared_ptr<rt::Shape> line_;
    std::string target_, type_;
    std::vector<std::string> words_;
    int counter_ = 0, begun_ = 0;
    letter_sound::HookMotion motion_;
    rt::ListenerId enterFrame_ = 0;

    // The round.
    std::string word_;
    std::vector<std::string> options_, cells_;
    std::vector<rt::ClipPtr> slots_, roundFish_;
    std::vector<int> kinds_;
    std::vector<std::size_t> blank_;
    bool solved_ = false, flying_ = false, wrongWaiting_ = false, rightWaiting_ = false, pulled_ = false;
    int caughtKind_ = 0;
};
