#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "app/game/base_game.h"
#include "app/kit/character_reaction.h"
#include "app/kit/choice_set.h"
#include "app/kit/spell_out.h"

// The crate game, the tapping member of the missing-letter games: three crates show the word cell by
// cell with the crate at the target's place (beginning, middle or end) empty; two balls carry the target
// and a distractor, each with a character of its own. A right ball rolls, the empty crate takes the
// target, the crates are spelled out and the word spoken; the victory plays between words, and
// "GameOver" comes at once after the last one. The bundle: mainAct.bg with the crates left1, left2,
// right1, right2 and boxAns (`txt`; boxAns frame 1 empty, frame 2 filled), the balls ball1 and ball2
// (labels "right" and "wrong"; `game` holding `_inner`.`txt` and `ball`) and their characters
// ball1_char and ball2_char (idle on frames 1 and 2; "right" and "wrong1" with `mc`).
class Missing_PushTheCrate : public BaseGame {
  public:
    static constexpr const char* kCheer = "WooHooCartoon1.mp3";
    static constexpr double kGrowSeconds = 1.0;

    explicit Missing_PushTheCrate(const GameKit& kit);
    ~Missing_PushTheCrate() override;

    // The state of the running round, for tests and players.
    const std::string& target() const { return target_; }
    const std::string& word() const { return word_; }
    const std::vector<std::string>& cells() const { return cells_; }
    const std::vector<rt::ClipPtr>& crates() const { return crates_; }
    const std::vector<rt::DisplayObjectPtr>& balls() const { return balls_.clips(); }
    bool ballEnabled(std::size_t i) const { return balls_.enabled(i); }
    // The letter a ball shows.
    static std::string ballText(const rt::DisplayObjectPtr& ball);
    rt::ClipPtr characterOf(const rt::DisplayObjectPtr& ball) const;
    int roundsBegun() const { return gameCounter_; }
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
    void hideCrates();
    void buildRound();
    void tapped(std::size_t index);
    void right(const rt::ClipPtr& ball);
    void wrong(const rt::ClipPtr& ball);
    // The ball's character reacts and then goes back to its own idle pose.
    void react(const rt::ClipPtr& ball, const std::string& label);
    void startSpellOut();
    void spelled();
    void nextRound();

    CharacterReaction reaction1_, reaction2_;
    ChoiceSet balls_;
    SpellOut spellOut_;

    rt::ClipPtr mainAct_, bg_, boxAns_;
    std::string target_, type_;
    std::vector<std::string> words_;
    int gameCounter_ = 0;
    std::map<const rt::DisplayObject*, double> authoredScale_;

    // The round.
    std::string word_;
    std::vector<std::string> cells_;
    std::vector<rt::ClipPtr> crates_;
    rt::ClipPtr tappedBall_;
    std::string tappedText_;
    bool solved_ = false;
    int letterVoice_ = 0, wordVoice_ = 0;
};
