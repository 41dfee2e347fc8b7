#pragma once

#include <functional>
#include <map>
#include <string>

#include "app/game/base_game.h"
#include "app/games/correct_spelling/correct_spelling_round.h"
#include "app/kit/character_reaction.h"

// The plane: word bubbles rise into the sky and the plane flies in; the child taps the bubble with the
// right spelling. A right tap sends the plane to that bubble (its label is the bubble's name), it picks
// the word up, shows it and flies out while the word is spoken; a victory after every word, the third
// one's end sending "GameOver". A wrong tap: the plane's "wrong", the bubble shakes, then taps again.
// The bundle: bg with the bubbles p0, p1, ... (inside.txt) and the plane `plane`, whose labels "flyIn",
// "idle", "wrong", "pick", "flyOut" and one per bubble name each hold `inside` (ended by its last frame;
// inside.answer.txt shows the word at the bubble labels and at "pick").
class CorrectSpelling_Plane : public BaseGame {
  public:
    static constexpr const char* kPickSound = "Option Pick Sfx 001.mp3";
    static constexpr double kGrowSeconds = 0.5;
    static constexpr double kRiseSeconds = 1.0;
    static constexpr double kSinkSeconds = 0.6;
    static constexpr double kShakeDelay = 0.1;
    static constexpr int kShakePasses = 5;

    explicit CorrectSpelling_Plane(const GameKit& kit);
    ~CorrectSpelling_Plane() override;

    // For tests and players.
    const CorrectSpellingRound& round() const { return round_; }
    const rt::ClipPtr& playfield() const { return bg_; }
    const rt::ClipPtr& plane() const { return plane_; }
    // A tap is being answered: the bubbles take no taps.
    bool busy() const { return busy_; }
    static std::string bubbleText(const rt::DisplayObjectPtr& bubble);

  protected:
    void setUp() override;
    void firstRound() override { setGame(); }
    bool hasHintButton() const override { return true; }
    std::string roundWord() const override { return round_.word(); }
    void cleanUp() override;

  private:
    struct Rest {
        double x = 0, y = 0, scaleX = 1, scaleY = 1, height = 0;
    };

    void setGame();
    void putBack(const rt::DisplayObjectPtr& bubble);
    // The plane to `label`, its inside playing from frame 1; `then` at its end. Whatever the plane was
    // about to do next is forgotten. A label the plane lacks: logged, the plane stays, `then` runs now.
    void fly(const std::string& label, std::function<void()> then);
    void toIdle();
    void showAnswer();
    void tapped(std::size_t place);
    void right();
    void picked();
    void flownOut();
    void wrong();

    CorrectSpellingRound round_;
    CharacterReaction flight_;
    rt::ClipPtr bg_, plane_;
    std::map<const rt::DisplayObject*, Rest> rest_;
    rt::DisplayObjectPtr target_;
    std::string targetText_;
    bool busy_ = false;
    int pickSound_ = 0, wordVoice_ = 0;
};
