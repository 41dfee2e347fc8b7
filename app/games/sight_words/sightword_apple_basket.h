#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/games/sight_words/sight_word_sorting.h"

// Two fruits carry the practised word and a decoy; the child drags the one with the word into the
// basket labelled with it. Three rounds on the same word, each a fruit kind not seen before, each won
// with the victory; "GameOver" after the third. The bundle: mainAct.bg with the basket `answer` (txt)
// and the fruits p0, p1 (frame 1 held, frame 2 resting; inside.textBox and inside.fruit).
class Sightword_AppleBasket : public SightWordSorting {
  public:
    static constexpr double kVictoryDelayMs = 1200;
    static constexpr double kFadeSeconds = 0.5;

    explicit Sightword_AppleBasket(const GameKit& kit);

    std::string wordOf(const rt::ClipPtr& fruit) const override;
    const rt::ClipPtr& basket() const { return basket_; }
    const std::string& fruitKind() const { return currFrame_; }
    const std::array<std::string, 2>& roundWords() const { return quesArr_; }
    // The fruit that shows the practised word.
    rt::ClipPtr rightFruit() const;

  protected:
    void setUp() override;
    void firstRound() override;
    std::string roundWord() const override;
    void pickedUp(const rt::ClipPtr& fruit) override;
    void dropped(const rt::ClipPtr& fruit) override;

  private:
    void setGame();
    void showFruit(const rt::ClipPtr& fruit, int frame);
    void onRight(const rt::ClipPtr& fruit);
    void iterate();

    rt::ClipPtr bg_, basket_;
    std::vector<rt::ClipPtr> fruits_;
    std::vector<std::string> fruitFrames_;
    std::string currFrame_;
    std::array<std::string, 2> quesArr_;
    std::vector<std::string> fruitWords_;  // the word of fruits_[i]
    rt::ClipPtr currTarget_;
};
