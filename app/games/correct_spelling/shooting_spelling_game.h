#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "app/game/base_game.h"
#include "app/games/correct_spelling/correct_spelling_round.h"
#include "app/kit/character_reaction.h"

// Where the two shooting games part ways; each fills it in once.
struct ShootingStyle {
    // The playfield: mainAct.bg, or the root child "bg" (measured on its frame 2, played on frame 1).
    bool mainAct = false;
    // The container of the choice clips p0, p1, ... in the playfield.
    const char* choices = "boxes";
    // The text at inside.txtBox.txt, txtBox on its short frame for texts below three letters; else at
    // inside.txt.
    bool textBox = false;
    // The cannon `canon` aims by the box's name and fires its bomb at a fixed frame of its `inside`;
    // else the character shoots its rock at once, from "shoot".
    bool cannon = true;
    // The choices rise from y = W/1.5 in 1 s; else they grow from nothing in 0.6 s.
    bool rise = true;
    // The tapping hand in round 1 at the start; else at the round's set-up, under the cover.
    bool handAtStart = true;
    bool starBurst = true;
    // A victory after every round, the last one's end sending "GameOver"; else after all but the last,
    // "GameOver" following the last right reaction.
    bool victoryEveryRound = false;
    // The wrong answer: the shake's delay; its end gives the taps back too.
    double shakeDelay = 0.1;
    bool shakeGivesTapsBack = false;
    // The character's resting pose plays its clip `idle` on frame 1: once, then from frame 19 on a loop.
    bool idleLoop = false;
};

// The correct-spelling games in which a character shoots at the tapped choice before it is judged:
// the bundle's choice clips show the word's rotations, one of them the word; a right hit plays the
// choice's frame 2, the right reaction and the victory; a wrong one the wrong reaction and a shake.
// Three rounds on the first three words of the shuffled list, then "GameOver".
class ShootingSpellingGame : public BaseGame {
  public:
    static constexpr const char* kPickSound = "Option Pick Sfx 001.mp3";
    static constexpr const char* kBurstSound = "BubbleBurst1.mp3";
    static constexpr double kShotSeconds = 0.5;
    static constexpr double kFadeSeconds = 0.8;
    static constexpr int kIdleLoopFrom = 19;

    ShootingSpellingGame(const GameKit& kit, ShootingStyle style);
    ~ShootingSpellingGame() override;

    // For tests and players.
    const CorrectSpellingRound& round() const { return round_; }
    const rt::ClipPtr& playfield() const { return bg_; }
    const rt::ClipPtr& character() const { return char_; }
    const rt::ClipPtr& cannon() const { return canon_; }
    const rt::ContainerPtr& choiceParent() const { return choiceParent_; }
    // A shot is under way or its reactions run: the taps are off.
    bool busy() const { return busy_; }
    // The text a choice clip shows where this game writes it.
    std::string shownText(const rt::DisplayObjectPtr& choice) const;

  protected:
    void setUp() override;
    void firstRound() override { buildRound(); }
    bool hasHintButton() const override { return true; }
    void onStart() override;
    std::string roundWord() const override { return round_.word(); }
    void cleanUp() override;

  private:
    void setChoiceText(const rt::DisplayObjectPtr& choice, const std::string& text);
    void buildRound();
    void tapped(std::size_t place);
    void fireCannon();
    void throwRock();
    void fly(const rt::DisplayObjectPtr& missile, const rt::DisplayObject& inside, rt::Point inChoices);
    void landed();
    void afterShot();
    void hit();
    void rightReaction();
    void wrongReaction();
    void roundWon();
    void nextRound();
    void tapsBack();
    void toIdle();
    void clearLaunch();

    ShootingStyle style_;
    CorrectSpellingRound round_;
    CharacterReaction reaction_;    // the character
    CharacterReaction cannonShot_;  // the cannon's shot, back to "idle" at its end

    rt::ClipPtr bg_, char_, canon_;
    rt::ContainerPtr choiceParent_;
    struct Rest {
        double x = 0, y = 0, scaleX = 1, scaleY = 1;
    };
    std::map<const rt::DisplayObject*, Rest> rest_;

    // The shot.
    rt::DisplayObjectPtr target_;
    std::string targetText_;
    std::uint64_t shot_ = 0;
    bool busy_ = false, landed_ = false, shotEnded_ = false, right_ = false;
    std::weak_ptr<rt::Clip> launchClip_;
    int launchFrame_ = 0;
    std::weak_ptr<rt::Clip> idleClip_;
    int pickSound_ = 0, wordVoice_ = 0;
};
