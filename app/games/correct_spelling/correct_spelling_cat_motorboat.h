#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/game/base_game.h"
#include "app/kit/character_reaction.h"
#include "app/kit/choice_set.h"

// The cat in the motorboat: the river scrolls from right to left, one flag a lane comes in with the
// word or another order of its letters; the first flag to reach its stopping place stops the river and
// the child taps the right spelling. The boat changes lane to the tapped flag, then "right" (the river
// runs on and brings the next word) or "wrong" and "up" (try again). Three words; the victory after the
// third, the river stopping 1000 ms later and "GameOver" at the victory's end. The bundle: mainAct.bg with
// the flags p0, p1, ... (inside.txt, one lane each at its own y), `char` (idle, right, wrong, up, each with
// `inside`, which holds `water`) and the scenery bg, bg1 and bg2, path1 and path11, path2 and path21.
class CorrectSpelling_CatMotorboat : public BaseGame {
  public:
    static constexpr double kStep = 0.02;  // of the stage height, each frame
    static constexpr double kLaneSeconds = 0.8;
    static constexpr double kScrollStopMs = 1000;
    static constexpr const char* kPickSound = "Option Pick Sfx 001.mp3";

    explicit CorrectSpelling_CatMotorboat(const GameKit& kit);
    ~CorrectSpelling_CatMotorboat() override;

    // For tests and players.
    const std::vector<rt::ClipPtr>& flags() const { return flags_; }
    const std::vector<std::string>& spellingsOnShow() const { return quesArr_; }
    const std::string& word() const { return word_; }
    std::size_t wordsDone() const { return count_; }
    std::size_t rounds() const { return rounds_; }
    int boatLane() const { return boatPos_; }
    bool moving() const { return isMoving_; }
    bool scrolling() const { return enterFrame_ != 0; }
    bool flagsTakeTaps() const;
    const rt::ClipPtr& character() const { return char_; }
    const rt::ClipPtr& playfield() const { return bg_; }
    double step() const { return speed_; }
    static std::string flagText(const rt::DisplayObjectPtr& flag);

  protected:
    void setUp() override;
    void firstRound() override;
    bool hasHintButton() const override { return true; }
    std::string roundWord() const override { return spoken_; }
    void cleanUp() override;

  private:
    void setGame();
    void startScroll();
    void stopScroll();
    void scroll();
    void tapped(const rt::ClipPtr& flag);
    void judge();
    void right();
    void wrong();
    void endWord();

    CharacterReaction reaction_;
    ChoiceSet taps_;

    rt::ClipPtr bg_, char_;
    std::vector<rt::ClipPtr> flags_;
    // The scenery: bg, then the pairs of tiles that take turns.
    rt::DisplayObjectPtr leaving_;
    struct Pair {
        rt::DisplayObjectPtr a, b;
        int steps;
    };
    std::vector<Pair> tiles_;

    std::vector<std::string> quesArr_;
    std::string word_;    // as stored; judged in lower case
    std::string spoken_;  // the word the start step speaks
    std::size_t count_ = 0, rounds_ = 0;
    int boatPos_ = 1;
    bool isMoving_ = false, isGameOver_ = false;
    double speed_ = 0;
    rt::ListenerId enterFrame_ = 0;
    rt::ClipPtr currTarget_;
    std::string currText_;
    int pickSound_ = 0, wordVoice_ = 0;
};
