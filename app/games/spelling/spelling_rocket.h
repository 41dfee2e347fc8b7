#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/game/base_game.h"
#include "app/kit/shake.h"
#include "app/kit/spell_out.h"
#include "app/kit/stage_trace.h"
#include "runtime/display/geometry.h"

// The rocket spelling game: the child steers a rocket with a trailing tail by touch into the stars that
// carry the spoken word's letters, in spelling order; each right letter fills the next box of the word
// bar, a wrong star shakes the rocket. A complete word is spelled out, spoken, and the rocket flies off;
// three words, the victory after the first two, "GameOver" at once after the third. The bundle: the root
// child bg with `head` (the rocket, drawn pointing down, with `hitObject`), the tail parts partN, `stars`
// (starN, each with `txt` and the looks clip `star`) and the word bar `txtBox` (frame n: box0..).
class Spelling_Rocket : public BaseGame {
  public:
    static constexpr int kWords = 3;
    static constexpr int kLooks = 5;
    static constexpr double kStepH = 0.02;
    static constexpr double kTailH = 0.05;
    static constexpr double kSlideSeconds = 1.5;
    static constexpr double kFlyOffSeconds = 1;
    static constexpr double kSpellDelayMs = 1000;
    static constexpr double kSpellSeconds = 0.8;
    static constexpr double kShakeDelaySeconds = 0.1;

    explicit Spelling_Rocket(const GameKit& kit);
    ~Spelling_Rocket() override;

    // The running word, for tests and players.
    const std::string& word() const { return word_; }
    int wordsDone() const { return m_count; }
    int wordsPlanned() const { return static_cast<int>(plan_.size()); }
    std::size_t collected() const { return cnt; }
    bool complete() const { return complete_; }
    // A press on bg steers: the slide-in has ended and the word is not complete.
    bool steerable() const { return steerable_; }
    bool flying() const { return frameId_ != 0; }
    int look() const { return currFrame; }
    const rt::ClipPtr& rocket() const { return rocket_; }
    const rt::DisplayObjectPtr& hitObject() const { return hitObject_; }
    const rt::ClipPtr& playfield() const { return bg_; }
    // The stars still to collect, star i carrying letter i of those left.
    const std::vector<rt::ClipPtr>& stars() const { return starArr; }
    const std::vector<rt::ClipPtr>& boxes() const { return txtBoxArr; }
    const std::vector<rt::DisplayObjectPtr>& tail() const { return parts; }
    rt::Point target() const { return {targetX, targetY}; }

  protected:
    void setUp() override;
    void firstRound() override;
    bool hasHintButton() const override { return true; }
    std::string roundWord() const override { return word_; }
    void cleanUp() override;

  private:
    bool playable(const std::string& word);
    void startGame1();
    void slid();

    void press(rt::PointerEvent& event);
    void follow(rt::PointerEvent& event);
    void release(rt::PointerEvent& event);
    void aimAt(rt::Point stagePoint);
    void stopListeningToFinger();

    void onEnterFrameHandler();
    void rotateSmoothly();
    void moveStep();
    void moveAtDistance();
    // The tail straight behind the rocket, and following it while it slides in or flies off.
    void layTail();
    void trailTail(bool on);
    void touchStars();
    void onCorrect(const std::string& letter);

    void scaleupAndLetterSound();
    void game_over();

    Shake shake_;
    SpellOut spellOut_;

    rt::ClipPtr bg_, rocket_, stars_, txtBox_;
    rt::DisplayObjectPtr hitObject_;
    std::vector<rt::DisplayObjectPtr> parts;
    std::vector<rt::Point> partOffsets_;
    std::vector<std::string> plan_;
    std::vector<int> starFrames;
    double speed = 0;
    double rocketX = 0;

    int m_count = 0;
    std::string word_;
    std::vector<std::string> letters;
    std::size_t cnt = 0;
    std::vector<rt::ClipPtr> starArr, txtBoxArr;
    int currFrame = 0;
    bool complete_ = false;
    bool steerable_ = false;

    double targetX = 0, targetY = 0;
    bool isTargetAngleReached = true, isTargetMovePointReached = true;
    bool wrongBool = false;

    rt::ListenerId downId_ = 0, frameId_ = 0, tailId_ = 0;
    StageTrace trace_;
    rt::TimerId spellTimer_ = 0;
};
