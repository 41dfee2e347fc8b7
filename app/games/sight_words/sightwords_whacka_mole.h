#pragma once

#include <string>
#include <vector>

#include "app/game/base_game.h"
#include "app/games/sight_words/sight_words_rules.h"
#include "app/kit/choice_set.h"

// Five bears pop up one at a time, each showing the sight word or one of its rotations; the child taps
// a bear that shows the word while it is up. A hit bear stays out of play showing the word; the third
// hit ends the game with the victory, then "GameOver". The bundle: mainAct.bg with bear_1 .. bear_5,
// each with `up` (frame 1, the pop, txt), `whack` (frame 2, the hit, txt) and `correctAnim` (frame 3,
// txt).
class Sightwords_WhackaMole : public BaseGame {
  public:
    static constexpr const char* kHitSound = "Hit.mp3";

    explicit Sightwords_WhackaMole(const GameKit& kit);
    ~Sightwords_WhackaMole() override;

    const std::string& word() const { return word_; }
    const std::vector<std::string>& decoys() const { return wrongArr_; }
    // The bears still in play, in their fixed random order; the first always shows the word.
    const std::vector<rt::ClipPtr>& bearsInPlay() const { return bearArr_; }
    const std::vector<rt::DisplayObjectPtr>& allBears() const { return bears_.clips(); }
    // The bear now up, or nullptr.
    const rt::ClipPtr& popping() const { return popping_; }
    bool tappable(const rt::ClipPtr& bear) const;
    int hits() const { return whackedCnt_; }
    int hitsStillNeeded() const { return static_cast<int>(rightArray_.size()); }
    int pops() const { return pops_; }
    int popCounter() const { return schedule_.counter(); }
    bool playable() const { return playable_; }
    static std::string shown(const rt::ClipPtr& bear);

  protected:
    void setUp() override;
    void firstRound() override;
    bool hasHintButton() const override { return true; }
    std::string roundWord() const override { return word_; }
    void cleanUp() override;

  private:
    void setBearValues();
    void playBear();
    void onClick(std::size_t index);
    void onCorrect(const rt::ClipPtr& bear);
    void clearHooks();
    std::size_t indexOf(const rt::ClipPtr& bear) const;

    ChoiceSet bears_;
    rt::ClipPtr bg_;
    std::string word_;
    std::vector<rt::ClipPtr> bearArr_;
    std::vector<std::string> wrongArr_;
    std::vector<std::string> rightArray_;
    sight_words::PopSchedule schedule_;
    rt::ClipPtr popping_;
    int whackedCnt_ = 0;
    int pops_ = 0;
    bool playable_ = false;
};
