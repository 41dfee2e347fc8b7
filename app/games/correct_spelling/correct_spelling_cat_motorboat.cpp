/*
 * Scrolls flags with spellings to the left, halts them for a tap and judges the choice. While
 * isMoving_ is set, the first flag to enter the window makes scroll stop itself and open the taps;
 * tapped then brings the boat to the flag's lane, and judge calls right or wrong. After a right
 * answer endWord raises count_ and restarts the scroll, but word_ and the flags change only when a
 * flag passes the left bound and setGame runs. After the last word isGameOver_ keeps setGame from
 * running again.
 */
#include "app/games/correct_spelling/correct_spelling_cat_motorboat.h"

#include <algorithm>

#include "app/core/app_data.h"
#include "app/core/bundle_children.h"
#include "app/core/helper.h"
#include "app/core/text.h"
#include "app/core/utilities.h"
#include "app/game/game_kit.h"
#include "app/games/correct_spelling/correct_spelling_rules.h"
#include "app/kit/hand_tutorial.h"
#include "app/kit/instruction_handler.h"
#include "app/kit/star_anim_handler.h"
#include "app/kit/victory_anim_handler.h"
#include "app/kit/voices.h"
#include "app/sound/general_sounds.h"

using namespace correct_spelling;

CorrectSpelling_CatMotorboat::CorrectSpelling_CatMotorboat(const GameKit& kit)
    : BaseGame(kit, "Motorboat game"), reaction_(kit.rt, owner()), taps_(kit.rt, owner()) {}

CorrectSpelling_CatMotorboat::~CorrectSpelling_CatMotorboat() {
    removeAllStuff();
}

std::string CorrectSpelling_CatMotorboat::flagText(const rt::DisplayObjectPtr& flag) {
    return bundle::textOf(bundle::childAs(flag, "inside"));
}

bool CorrectSpelling_CatMotorboat::flagsTakeTaps() const {
    for (std::size_t i = 0; i < taps_.size(); ++i)
        if (taps_.enabled(i)) return true;
    return false;
}

void CorrectSpelling_CatMotorboat::setUp() {
    bg_ = child<rt::Clip>(takeMainAct(), "bg");
    placeHomeButton();
    auto& words = this->words();
    Utilities::ShuffleArray(gameKit.rt.random, words);
    rounds_ = std::min(words.size(), kRounds);
    if (words.size() < kRounds)
        logProblem("the word list holds " + std::to_string(words.size()) + " words; " +
                   std::to_string(rounds_) + " are played");
    if (!bg_) {
        logProblem("the bundle has no mainAct.bg; nothing to play");
        return;
    }

    taps_.collect(bg_, "p");
    for (const auto& c : taps_.clips())
        if (auto flag = std::dynamic_pointer_cast<rt::Clip>(c)) {
            flags_.push_back(flag);
            flag->setVisible(false);
            flag->gotoAndStop(1);
        }
    taps_.setEnabled(false);
    taps_.onTap([this](std::size_t index) {
        // The index counts the children collected in taps_, which can differ from positions in
        // flags_ if a collected child is not a clip, so the flag is looked up there.
        if (auto flag = std::dynamic_pointer_cast<rt::Clip>(taps_.clips()[index])) tapped(flag);
    });

    char_ = child<rt::Clip>(bg_, "char");
    if (char_)
        char_->setVisible(false);
    else
        logProblem("the bundle has no bg.char");
    // This piece has no partner and just moves out of view, while the strips in tiles_ come in
    // pairs that take turns following each other.
    leaving_ = child(bg_, "bg");
    tiles_ = {{child(bg_, "bg1"), child(bg_, "bg2"), 2},
              {child(bg_, "path1"), child(bg_, "path11"), 3},
              {child(bg_, "path2"), child(bg_, "path21"), 3}};
    for (const char* name : {"bg", "bg1", "bg2", "path1", "path11", "path2", "path21"})
        if (!child(bg_, name)) logProblem(std::string("the bundle has no bg.") + name);
    // The distance moved per frame, in proportion to the stage height.
    speed_ = kStep * Helper::_height;
    boatPos_ = 1;
}

void CorrectSpelling_CatMotorboat::firstRound() {
    if (!bg_) return;
    if (flags_.empty() || rounds_ == 0) {
        logProblem(flags_.empty() ? "the bundle has no flags p0, p1, ..." : "no words to play");
        return;
    }
    isMoving_ = true;
    Utilities::ShuffleArray(gameKit.rt.random, words());
    setGame();
    spoken_ = word_;
    startScroll();
}

void CorrectSpelling_CatMotorboat::cleanUp() {
    stopScroll();
    reaction_.drop();
}

void CorrectSpelling_CatMotorboat::setGame() {
    word_ = words()[count_];
    const std::size_t n = flags_.size();
    // A word with repeated letters can run short: "see" can be arranged in only three ways, so
    // four flags cannot all differ.
    if (motorboat::distinctOrders(word_, n) < n)
        logProblem("\"" + word_ + "\" has fewer letter orders than the " + std::to_string(n) +
                   " flags; some show a spelling twice");
    quesArr_ = motorboat::flagSpellings(word_, n, gameKit.rt.random);
    // Decides which flag, and so which lane, carries the right spelling.
    Utilities::ShuffleArray(gameKit.rt.random, quesArr_);
    for (std::size_t i = 0; i < n; ++i) {
        const auto& flag = flags_[i];
        killTweensOf(flag);
        bundle::setTextOf(bundle::childAs(flag, "inside"), text::lower(quesArr_[i]));
        flag->setX(motorboat::startX(flag->width(), Helper::_width, flag->name()));
        flag->setVisible(true);
    }
    if (char_) {
        char_->setVisible(true);
        char_->gotoAndStop("idle");
    }
}

void CorrectSpelling_CatMotorboat::startScroll() {
    // A non-zero handle means the handler is installed. Without this test a second call would add
    // another one, and the scene would move twice per frame.
    if (!enterFrame_) enterFrame_ = onEnterFrame([this] { scroll(); });
}

void CorrectSpelling_CatMotorboat::stopScroll() {
    offEnterFrame(enterFrame_);
    enterFrame_ = 0;
}

void CorrectSpelling_CatMotorboat::scroll() {
    const double W = Helper::_width;
    bool stop = false;
    for (const auto& flag : flags_) {
        const double before = flag->x();
        flag->setX(before - speed_);
        const double w = flag->width();
        // Clearing isMoving_ below lets only the first flag that enters halt the scroll; those
        // behind it cannot until a flag has passed the left bound.
        if (isMoving_ && motorboat::entersWindow(before, flag->x(), w)) {
            // Only noted here and acted on at the end, so that the other flags and the background
            // finish this frame's step and keep their distances.
            stop = true;
            isMoving_ = false;
            taps_.setEnabled(true);
            // The hand appears during the first word only, and only if the flag that halts the
            // scroll carries that word.
            if (count_ == 0 && flagText(flag) == text::lower(word_))
                gameKit.hand.TapAnimation(container(), flag.get(), bg_.get());
        }
        if (motorboat::passedLeftBound(flag->x(), w, W)) {
            isMoving_ = true;
            // Once the game is over count_ equals rounds_, which may be the size of the word list,
            // so setGame would read past its end.
            if (!isGameOver_) {
                // Every flag is back at its start: none of them moves on in this frame.
                setGame();
                break;
            }
        }
    }

    if (leaving_) leaving_->setX(leaving_->x() - speed_);
    for (const auto& t : tiles_) {
        if (t.a) t.a->setX(t.a->x() - speed_);
        if (t.b) t.b->setX(t.b->x() - speed_);
    }
    // Wrapping waits until both strips of a pair have moved, because each is placed by the other's
    // current x.
    for (const auto& t : tiles_) {
        if (!t.a || !t.b) continue;
        if (motorboat::tileWraps(t.a->x(), t.a->width(), W))
            t.a->setX(motorboat::wrappedX(t.b->x(), t.a->width(), t.steps, speed_));
        if (motorboat::tileWraps(t.b->x(), t.b->width(), W))
            t.b->setX(motorboat::wrappedX(t.a->x(), t.b->width(), t.steps, speed_));
    }
    if (stop) stopScroll();
}

void CorrectSpelling_CatMotorboat::tapped(const rt::ClipPtr& flag) {
    if (removed()) return;
    gameKit.hand.removeAllStuff();
    gameKit.instruction.stopIns();
    pickSound_ = playSound(std::string(AppData::SFXSound) + kPickSound);
    taps_.setEnabled(false);
    currTarget_ = flag;
    currText_ = flagText(flag);
    if (!char_) {
        judge();
        return;
    }
    // Keeps the boat above everything while it changes lanes. Coming from the top also makes
    // takePlace work: with the flag at index 4, the boat takes 4 and pushes the flag up to 5.
    bg_->setChildIndex(char_, bg_->numChildren() - 1);
    // A flag whose name gives no lane counts as being in the boat's own, so the boat is not moved.
    const auto lane = motorboat::lane(flag->name()).value_or(boatPos_);
    // The boat slips in under the flag, which is drawn over it.
    auto takePlace = [this, flag] { bg_->setChildIndex(char_, bg_->getChildIndex(flag.get())); };
    if (lane == boatPos_) {
        takePlace();
        judge();
        return;
    }
    if (auto water = bundle::childPath(char_, "inside.water")) water->setVisible(false);
    rt::TweenProps to;
    to.y = flag->y();
    rt::TweenOptions options;
    options.onComplete = [this, takePlace, lane] {
        takePlace();
        // Changed only on arrival, so that boatPos_ names the lane the boat has really reached.
        boatPos_ = lane;
        judge();
    };
    tweenTo(char_, kLaneSeconds, to, std::move(options));
}

// Compares texts, not flags: if two flags show the word, either one is right. Both sides are in
// lower case, as setGame writes the flags that way.
void CorrectSpelling_CatMotorboat::judge() {
    if (currText_ == text::lower(word_))
        right();
    else
        wrong();
}

void CorrectSpelling_CatMotorboat::right() {
    gameKit.sounds.playRIghtSound();
    gameKit.instruction.disableButton();
    gameKit.stars.showStars(container(), currTarget_, "multicolorstars");
    wordVoice_ = playSound(kit::wordVoice(currText_));
    reaction_.play(char_, "right", "inside", [this] {
        if (char_) {
            char_->gotoAndStop(1);
            char_->setVisible(true);
        }
        endWord();
    });
}

void CorrectSpelling_CatMotorboat::endWord() {
    if (currTarget_) currTarget_->setVisible(false);
    // The taps have been off since tapped and stay off while the old flags leave; scroll opens
    // them again when a flag of the next word enters.
    startScroll();
    ++count_;
    if (count_ < rounds_) {
        // The next word is heard while the old flags are still on their way out.
        spoken_ = words()[count_];
        startStep();
        return;
    }
    isGameOver_ = true;
    // The game ends with its victory, so that the praise is heard whole.
    const bool shown = gameKit.victory.showVictory(container(), {}, owner(), [this] { gameOver(); });
    if (!shown) logProblem("the victory animation could not start");
    // The scene drifts on for a while behind the victory. gameOver comes from the victory's
    // callback if it started, and from this timer if it did not.
    after(kScrollStopMs, [this, shown] {
        stopScroll();
        if (!shown) gameOver();
    });
}

void CorrectSpelling_CatMotorboat::wrong() {
    gameKit.sounds.playWrongSound();
    gameKit.instruction.enableButton();
    reaction_.play(char_, "wrong", "inside", [this] {
        // The two reactions run one after the other, and the taps open again only after the
        // second. The scroll stays halted throughout, so the child chooses again among the same
        // flags.
        reaction_.play(char_, "up", "inside", [this] {
            taps_.setEnabled(true);
            if (char_) {
                char_->gotoAndStop(1);
                char_->setVisible(true);
            }
        });
    });
    wrongShake(currTarget_, 0.1);
}
