#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "app/game/base_game.h"
#include "app/games/correct_spelling/correct_spelling_round.h"
#include "app/kit/character_reaction.h"

// The jumping fox: the fox walks in and word boxes rise out of their pipes; the child taps the box with
// the right spelling. A right tap makes the boxes bounce, the fox plays "right" and walks out; a
// victory after the first and second words, "GameOver" straight after the third walk-out. A wrong tap:
// the fox's "wrong", then taps again. The bundle: mainAct.bg with the boxes p0, p1, ... (frame 2 while
// played, frame 1 once answered; inside.txtBox with a short, a middle and a long frame, each with txt,
// and inside.pipe) and the fox `animal` ("walkIn" and "walkOut" holding `walk`, "idle", "right"
// holding `right`, "wrong" holding `wrong`).
class Sightwords_FoxJump : public BaseGame {
  public:
    static constexpr double kRiseSeconds = 1.2;
    static constexpr double kBounceSeconds = 1.0;
    static constexpr double kPipeSeconds = 0.3;

    explicit Sightwords_FoxJump(const GameKit& kit);
    ~Sightwords_FoxJump() override;

    // For tests and players.
    const CorrectSpellingRound& round() const { return round_; }
    const rt::ClipPtr& playfield() const { return bg_; }
    const rt::ClipPtr& fox() const { return animal_; }
    // A tap is being answered or the boxes are not up yet: the boxes take no taps.
    bool busy() const { return busy_; }
    static std::string boxText(const rt::DisplayObjectPtr& box);

  protected:
    void setUp() override;
    void firstRound() override { beginRound(); }
    bool hasHintButton() const override { return true; }
    std::string roundWord() const override { return round_.word(); }
    void cleanUp() override;

  private:
    // Where a box and its pipe stand when nothing moves them.
    struct Rest {
        double y = 0, pipeY = 0;
        bool pipe = false;
    };

    // The box on `frame` (its inside too), its text box on the frame for `text`, and the text.
    void drawBox(const rt::DisplayObjectPtr& box, int frame, const std::string& text);
    void setText(const rt::DisplayObjectPtr& box, const std::string& text);
    void beginRound();
    void walkedIn(std::uint64_t round);
    void boxesUp(std::uint64_t round);
    void foxTo(const std::string& label, const std::string& inner, std::function<void()> then);
    void toIdle();
    void tapped(std::size_t place);
    void right();
    void walkedOut();
    void wrong();

    CorrectSpellingRound round_;
    CharacterReaction reaction_;
    rt::ClipPtr bg_, animal_;
    std::map<const rt::DisplayObject*, Rest> rest_;
    std::uint64_t run_ = 0;
    int rising_ = 0;
    bool busy_ = false, handShown_ = false;
    int wordVoice_ = 0;
};
