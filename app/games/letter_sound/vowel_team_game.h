#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/game/base_game.h"
#include "app/kit/character_reaction.h"
#include "app/kit/choice_set.h"
#include "app/kit/spell_out.h"

// Where the dancing monster and the fruit catapult part ways; each game fills it in once.
struct VowelTeamStyle {
    // Same-sound spellings kept beside the grapheme.
    std::size_t distractors = 3;
    // The home button sized and placed in the game's container (else only hidden).
    bool placesHomeButton = false;
    // The monster: `answers` on frame 1 (four clips) for four choices, else frame 2 (three).
    bool answersByCount = true;
    // The catapult: every round has a fruit kind of its own, the choices show it, the catapult throws
    // it at every tap and the character catches it.
    bool fruit = false;
    const char* rightLabel = "right";
    // After the right reaction the character goes here and stays.
    const char* afterRightLabel = "finish";
    const char* wrongLabel = "no1";
};

// The vowel-team games: the word of the round stands letter by letter in the slots txt1 .. txt8 with
// the letters of the entry's grapheme blank (a split team such as "a_e" hides its two letters and keeps
// the one between); the child taps the spelling that fills the gap among same-sound spellings. A right
// tap fills it, the word is spelled out letter by letter and spoken; the victory plays between words and
// "GameOver" follows the last word's voice. The bundle: mainAct.bg with the slots, `answers` holding
// Ans1.., and `char` (each reaction's inner `mc`); the catapult also `catapult` with `fruits`.
class VowelTeamGame : public BaseGame {
  public:
    static constexpr double kSpellDelayMs = 1000;
    static constexpr double kSpellGrowSeconds = 0.5;
    static constexpr int kFruitCatchFrame = 30;

    VowelTeamGame(const GameKit& kit, VowelTeamStyle style);
    ~VowelTeamGame() override;

    // The state of the running round, for tests and players.
    const std::string& grapheme() const { return grapheme_; }
    const std::string& word() const { return word_; }
    const std::vector<std::string>& choices() const { return choiceTexts_; }
    const std::vector<rt::ClipPtr>& slots() const { return slots_; }
    const std::vector<std::size_t>& blank() const { return blank_; }
    const std::vector<rt::DisplayObjectPtr>& choiceClips() const { return choices_.clips(); }
    bool choiceEnabled(std::size_t i) const { return choices_.enabled(i); }
    int roundsBegun() const { return gameCounter_; }
    bool solved() const { return solved_; }
    int fruitKind() const { return fruitKind_; }
    const std::vector<int>& fruitsUsed() const { return fruitsUsed_; }
    const rt::ClipPtr& character() const { return char_; }
    const rt::ClipPtr& playfield() const { return bg_; }
    // The words the game plays: those of the entry that fit the slot row.
    const std::vector<std::string>& playedWords() const { return words_; }

  protected:
    void setUp() override;
    void firstRound() override;
    bool hasHintButton() const override { return true; }
    std::string roundWord() const override { return word_; }
    void cleanUp() override;

  private:
    void hideSlots();
    void resetChoiceArea();
    void buildRound();
    void tapped(std::size_t index);
    void right(std::size_t index);
    void wrong(std::size_t index);
    void throwFruit();
    void startSpellOut();
    void wordSpoken();
    // `fn` runs once the character's after-right pose has ended its running pass (at once if it stands).
    void afterPraise(std::function<void()> fn);
    void nextRound();
    int drawFruit();

    VowelTeamStyle style_;
    CharacterReaction reaction_;
    ChoiceSet choices_;
    SpellOut spellOut_;

    rt::ClipPtr mainAct_, bg_, char_, answers_, catapult_, catapultFruits_;
    std::string grapheme_;
    std::vector<std::string> words_;
    int gameCounter_ = 0;
    std::vector<int> fruitsLeft_, fruitsUsed_;

    // The round.
    std::string word_;
    std::vector<std::string> choiceTexts_;
    std::vector<rt::ClipPtr> slots_;
    std::vector<std::size_t> blank_;
    bool solved_ = false;
    int fruitKind_ = 0;
    rt::DisplayObjectPtr lastTapped_;
    rt::TimerId spellTimer_ = 0;
};
