#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/game/base_game.h"
#include "app/games/correct_spelling/bear_jump_rules.h"
#include "app/kit/choice_set.h"

// The bear climbs three levels of word platforms, one level a word in the list's order: the child taps
// the platform with the correct spelling, the bear jumps onto it, a star sparkles where it lands, the next
// level drops in from the top and the scene scrolls down under the bear. A wrong platform shows a clock on
// the bear and stays locked until it ends. After the last level the bear's victory pose, the victory
// animation 1.5 s later and "GameOver". The bundle root is the scene: bg2 (tall, registered bottom-left),
// ground, player (frame 1 standing, 2 the jump with clock1, 3 the wrong pose with clock, the label
// "victory"), _star, NumChangeStar and level1, level2, level3, whose children are the platforms, each with
// its txt.
class CorrectSpelling_BearJump : public BaseGame {
  public:
    static constexpr const char* kJumpSound = "Boing1.mp3";
    // How long the bear holds its victory pose before the victory animation.
    static constexpr double kVictoryPoseMs = 1500;

    explicit CorrectSpelling_BearJump(const GameKit& kit);
    ~CorrectSpelling_BearJump() override;

    // For tests and players.
    const std::string& word() const { return word_; }
    // Levels begun, and how many the words and the bundle allow.
    int levelsBegun() const { return gameCounter_; }
    int levels() const { return levels_; }
    // Levels the bear has landed on.
    int levelsClimbed() const { return climbed_; }
    // The current level first, then the one completed last and the one before.
    const std::vector<rt::ClipPtr>& levelArr() const { return levelArr_; }
    const ChoiceSet& platforms() const { return taps_; }
    // The text a platform was given this level; "" for one without a spelling.
    std::string platformText(std::size_t index) const;
    bool jumping() const { return jumping_; }
    const rt::ClipPtr& player() const { return player_; }
    const rt::ClipPtr& star() const { return star_; }
    const rt::ClipPtr& scene() const { return clip(); }

  protected:
    void setUp() override;
    void firstRound() override;
    bool hasHintButton() const override { return true; }
    void onStart() override;
    std::string roundWord() const override { return word_; }
    void cleanUp() override;

  private:
    int countLevels() const;
    void startGame1();
    void onClick(std::size_t index);
    void rightTap(std::size_t index);
    void wrongTap(std::size_t index);
    void land();
    void nextLevel();
    void checkTransition();
    void moveDown(const rt::DisplayObjectPtr& target, double by);
    void tweenY(const rt::DisplayObjectPtr& target, double seconds, double y);
    void clearClock();

    ChoiceSet taps_;
    rt::ClipPtr player_, star_, bg2_;
    std::vector<rt::ClipPtr> levelArr_;
    std::vector<std::string> available_;
    correct_spelling::bear_jump::Platforms shown_;
    std::string word_;
    int gameCounter_ = 0, levelCounter_ = 1, levels_ = 0, climbed_ = 0;

    // The jump.
    rt::DisplayObjectPtr currMc_;
    rt::Point clickPoint_;
    bool jumping_ = false;
    std::weak_ptr<rt::Clip> clock1_;
    // The wrong pose's clock, whose end gives its platform back.
    std::weak_ptr<rt::Clip> clock_;
    std::uint64_t clockRun_ = 0;
    // Where each tweened child comes to rest, so that a tween cut short still ends up in its place.
    std::map<const rt::DisplayObject*, double> restY_;
    int wordVoice_ = 0, jumpSound_ = 0;
};
