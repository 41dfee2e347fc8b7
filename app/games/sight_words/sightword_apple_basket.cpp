/*
 * Plays the fruit-to-basket game: setUp() checks the bundle and gives the fruits to the base
 * class, setGame() deals a round, and the base's drag calls pickedUp() and dropped(). A right drop
 * goes through onRight() and the victory to iterate() or the end of the game. fruits_ and
 * fruitWords_ run in parallel and must change together, because wordOf() finds a fruit's word by
 * its position. Words are lower-cased at the deal, so later comparisons are plain.
 */
#include "app/games/sight_words/sightword_apple_basket.h"

#include <algorithm>

#include "app/core/bundle_children.h"
#include "app/core/text.h"
#include "app/core/utilities.h"
#include "app/game/game_kit.h"
#include "app/games/sight_words/sight_words_rules.h"
#include "app/kit/hand_tutorial.h"
#include "app/kit/instruction_handler.h"
#include "app/kit/star_anim_handler.h"
#include "app/kit/victory_anim_handler.h"
#include "app/kit/voices.h"
#include "app/sound/general_sounds.h"

using namespace sight_words;

namespace {

SortingStyle basketStyle() {
    SortingStyle s;
    s.logName = "Apple-basket game";
    s.shakeDelaySeconds = 0.2;
    s.freeAgainMs = 1000;
    return s;
}

}  // namespace

Sightword_AppleBasket::Sightword_AppleBasket(const GameKit& kit)
    : SightWordSorting(kit, basketStyle()), fruitFrames_(kFruitKinds) {}

std::string Sightword_AppleBasket::roundWord() const {
    return text::lower(word_);
}

// A fruit that is not in the list, or has no word dealt yet, gives an empty string.
std::string Sightword_AppleBasket::wordOf(const rt::ClipPtr& fruit) const {
    const auto at = std::find(fruits_.begin(), fruits_.end(), fruit);
    if (at == fruits_.end()) return {};
    const auto i = static_cast<std::size_t>(at - fruits_.begin());
    return i < fruitWords_.size() ? fruitWords_[i] : std::string();
}

rt::ClipPtr Sightword_AppleBasket::rightFruit() const {
    for (std::size_t i = 0; i < fruits_.size() && i < fruitWords_.size(); ++i)
        if (fruitWords_[i] == text::lower(word_)) return fruits_[i];
    return nullptr;
}

void Sightword_AppleBasket::setUp() {
    auto mainAct = takeMainAct();
    bg_ = bundle::childAs<rt::Clip>(mainAct, "bg");
    if (!bg_) {
        logProblem("the bundle has no mainAct.bg");
        return;
    }
    const bool haveWord = takeWords(kBasketDecoys);
    Utilities::ShuffleArray(gameKit.rt.random, decoys_);
    for (int i = 0; i < bg_->numChildren(); ++i)
        if (auto fruit = bundle::childAs<rt::Clip>(bg_, "p" + std::to_string(i))) fruits_.push_back(fruit);
    // Hidden until setGame() has given them their words.
    for (auto& fruit : fruits_) fruit->setVisible(false);
    basket_ = bundle::childAs<rt::Clip>(bg_, "answer");
    if (basket_) basket_->setVisible(false);

    if (fruits_.size() != 2)
        logProblem("the bundle has " + std::to_string(fruits_.size()) + " fruits, not 2");
    if (!basket_) logProblem("the bundle has no basket mainAct.bg.answer");
    if (fruits_.size() > 2) fruits_.resize(2);
    // setGame() uses the basket, both fruits and the first decoy without checking them, so
    // firstRound() deals only when all of these are there.
    playable_ = haveWord && fruits_.size() == 2 && basket_ && !decoys_.empty();
    // The base gets its own copy of the list. Later shuffles of fruits_ leave the homes alone,
    // since those are kept by clip and not by position.
    if (playable_) takeItems(fruits_);
}

void Sightword_AppleBasket::firstRound() {
    if (playable_) setGame();
}

void Sightword_AppleBasket::setGame() {
    if (fruitFrames_.empty()) fruitFrames_ = kFruitKinds;
    Utilities::ShuffleArray(gameKit.rt.random, fruitFrames_);
    currFrame_ = fruitFrames_.back();
    // Each kind drawn is removed, so with five kinds the three rounds cannot repeat one.
    fruitFrames_.pop_back();

    Utilities::ShuffleArray(gameKit.rt.random, decoys_);
    std::vector<std::string> pair = {text::lower(decoys_.front()), text::lower(word_)};
    Utilities::ShuffleArray(gameKit.rt.random, pair);
    quesArr_ = {pair[0], pair[1]};

    Utilities::ShuffleArray(gameKit.rt.random, fruits_);
    basket_->gotoAndStop(1);
    bundle::setTextOf(basket_, text::lower(word_));
    basket_->setVisible(true);
    // Must come after the shuffle of fruits_ and before showFruit(), which reads the word through
    // wordOf().
    fruitWords_.assign(quesArr_.begin(), quesArr_.end());
    for (auto& fruit : fruits_) {
        showFruit(fruit, 2);
        // The fruit that was not chosen was faded to 0 by onRight() and needs its alpha back.
        fruit->setAlpha(1);
        fruit->setVisible(true);
    }
    // The hand shows the right drag in the first round only.
    if (count_ == 0)
        if (auto right = rightFruit())
            gameKit.hand.DragAnimation(container(), right.get(), bg_.get(), basket_.get(), bg_.get());
    setItemsFree(true);
}

// Entering a frame can make the fruit's inner parts afresh: the look is set again every time.
void Sightword_AppleBasket::showFruit(const rt::ClipPtr& fruit, int frame) {
    fruit->gotoAndStop(frame);
    const std::string word = wordOf(fruit);
    if (auto box = bundle::childPath<rt::Clip>(fruit, "inside.textBox")) {
        box->gotoAndStop(textBoxFrame(word));
        bundle::setTextOf(box, word);
    }
    if (auto kind = bundle::childPath<rt::Clip>(fruit, "inside.fruit")) kind->gotoAndStop(currFrame_);
}

void Sightword_AppleBasket::pickedUp(const rt::ClipPtr& fruit) {
    showFruit(fruit, 1);
}

void Sightword_AppleBasket::dropped(const rt::ClipPtr& fruit) {
    currTarget_ = fruit;
    if (fruit->hitTestObject(*basket_) && currText_ == bundle::textOf(basket_)) {
        // Fruit and basket are both children of bg_, so the basket's coordinates can be used for
        // the fruit unchanged.
        const auto at = basketSnap(basket_->x(), basket_->y(), fruit->height());
        fruit->setPosition(at.x, at.y);
        onRight(fruit);
        return;
    }
    std::weak_ptr<rt::Clip> weak = fruit;
    // Frame 2 is the resting look; the fruit keeps its held look until the items are freed.
    wrongDrop(fruit, [this, weak] {
        if (auto f = weak.lock()) showFruit(f, 2);
    });
}

void Sightword_AppleBasket::onRight(const rt::ClipPtr& fruit) {
    playSound(kit::wordVoice(currText_));
    gameKit.stars.showStars(container(), fruit, StarAnimHandler::kYellowCircularStars);
    gameKit.sounds.playRIghtSound();
    gameKit.instruction.disableButton();
    // Counted before the victory, so its callback sees 1 or 2 and goes on, or 3 and ends the game.
    ++count_;
    for (auto& other : fruits_)
        if (other != fruit) {
            rt::TweenProps fade;
            fade.alpha = 0;
            tweenTo(other, kFadeSeconds, fade);
        }
    // The items stay locked from the pick-up through this wait, until the next setGame() frees
    // them. The 1200 ms also outlast the 500 ms fade of the other fruit.
    pending(kVictoryDelayMs, [this] {
        auto next = [this] {
            if (count_ < kRounds)
                iterate();
            else
                gameOver();
        };
        if (!gameKit.victory.showVictory(container(), {}, owner(), next))
            logProblem("the victory animation could not start");
    });
}

void Sightword_AppleBasket::iterate() {
    if (currTarget_) {
        // Hidden first, so its jump from the basket back home is not seen; the other fruit is
        // already at home.
        currTarget_->setVisible(false);
        putHome(currTarget_);
    }
    startStep();
    setGame();
}
