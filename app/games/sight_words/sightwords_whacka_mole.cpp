/*
 * Runs a chain of bear pops until enough hits are made: playBear() deals the texts, raises one
 * bear and hooks the last frame of its pop, and that hook calls playBear() again. onClick() takes
 * a tap only from the bear in popping_; a hit cuts the chain in onCorrect(), which starts it again
 * or ends the game once the hit has played. Two orders of bears exist side by side: ChoiceSet
 * indexes count in bears_, while bearArr_ is shuffled and shrinks with the hits, so indexOf()
 * translates between them.
 */
#include "app/games/sight_words/sightwords_whacka_mole.h"

#include <algorithm>

#include "app/core/app_data.h"
#include "app/core/bundle_children.h"
#include "app/core/text.h"
#include "app/core/utilities.h"
#include "app/game/game_kit.h"
#include "app/kit/instruction_handler.h"
#include "app/kit/victory_anim_handler.h"
#include "app/kit/voices.h"
#include "app/sound/general_sounds.h"

using namespace sight_words;

namespace {

constexpr const char* kBear = "bear_";

rt::ClipPtr part(const rt::DisplayObjectPtr& bear, const char* name) {
    return bundle::childAs<rt::Clip>(bear, name);
}

}  // namespace

Sightwords_WhackaMole::Sightwords_WhackaMole(const GameKit& kit)
    : BaseGame(kit, "Whack-a-mole game"), bears_(kit.rt, owner()) {}

// Also here, so that a game dropped without the manager's teardown leaves no hook behind.
Sightwords_WhackaMole::~Sightwords_WhackaMole() {
    // Called while this class's part of the object still exists, so a virtual call made from it
    // can still reach the cleanUp() below.
    removeAllStuff();
}

std::string Sightwords_WhackaMole::shown(const rt::ClipPtr& bear) {
    return bundle::textOf(part(bear, "up"));
}

bool Sightwords_WhackaMole::tappable(const rt::ClipPtr& bear) const {
    return bears_.enabled(indexOf(bear));
}

std::size_t Sightwords_WhackaMole::indexOf(const rt::ClipPtr& bear) const {
    return bears_.indexOf(bear.get());
}

void Sightwords_WhackaMole::setUp() {
    auto mainAct = takeMainAct();
    bg_ = bundle::childAs<rt::Clip>(mainAct, "bg");
    if (!bg_) {
        logProblem("the bundle has no mainAct.bg");
        return;
    }
    for (const auto& c : bg_->children())
        if (c->name().find(kBear) != std::string::npos) c->setVisible(false);
}

void Sightwords_WhackaMole::firstRound() {
    if (!bg_) return;
    bears_.collect(bg_, kBear, 1);
    bears_.setEnabled(false);
    bears_.onTap([this](std::size_t i) { onClick(i); });
    std::size_t named = 0;
    for (const auto& c : bg_->children())
        if (c->name().find(kBear) != std::string::npos) ++named;
    // Counting by name as well as by collected size catches a clip whose name holds bear_ but
    // which was not collected.
    if (named != kBears || bears_.size() != kBears) {
        logProblem("the bundle has " + std::to_string(named) + " bears, not bear_1 .. bear_5");
        return;
    }
    if (words().empty() || words().front().empty()) {
        logProblem("the path entry has no word");
        return;
    }
    for (const auto& c : bears_.clips()) {
        auto bear = std::dynamic_pointer_cast<rt::Clip>(c);
        if (!bear || !part(bear, "up")) {
            logProblem("bear " + c->name() + " has no up");
            return;
        }
        bearArr_.push_back(bear);
    }
    // Shown only after the checks: an early return leaves the bears hidden and playable_ false.
    for (auto& bear : bearArr_) bear->setVisible(true);
    word_ = text::lower(words().front());
    if (word_.size() < 2)
        logProblem("\"" + word_ + "\" is too short for wrong spellings: every bear shows it");
    wrongArr_ = whackDecoys(word_, kBears);
    // Only the length of this list matters: it is the number of bears dealt the right word, and it
    // loses one per hit.
    rightArray_.assign(kHitsNeeded, word_);
    // Shuffled once per game; later deals keep this order, so the bears at the front are the ones
    // that hold the word.
    Utilities::ShuffleArray(gameKit.rt.random, bearArr_);
    playable_ = true;
    playBear();
}

// Deals anew for each pop: the first rightArray_.size() bears in play get the word, the rest a
// decoy. Five bears and three hits needed give 3 right and 2 wrong; a hit removes one bear and one
// entry, which leaves 2 and 2.
void Sightwords_WhackaMole::setBearValues() {
    Utilities::ShuffleArray(gameKit.rt.random, wrongArr_);
    for (std::size_t i = 0; i < bearArr_.size(); ++i) {
        auto& bear = bearArr_[i];
        bear->gotoAndStop(1);
        auto up = part(bear, "up");
        if (!up) continue;
        up->gotoAndStop(1);
        // The modulo repeats decoys when there are fewer of them than bears: with 4 decoys, i = 4
        // takes entry 0 again.
        bundle::setTextOf(up, wrongArr_[i % wrongArr_.size()]);
        if (i < rightArray_.size()) bundle::setTextOf(up, word_);
    }
}

void Sightwords_WhackaMole::playBear() {
    if (removed() || bearArr_.empty()) return;
    setBearValues();
    auto bear = bearArr_[schedule_.next(bearArr_.size(), gameKit.rt.random)];
    auto up = part(bear, "up");
    if (!up) return;
    bg_->setChildIndex(bear, bg_->numChildren() - 1);
    popping_ = bear;
    ++pops_;
    bears_.setEnabled(indexOf(bear), true);
    up->gotoAndPlay(1);
    std::weak_ptr<rt::Clip> weakUp = up, weakBear = bear;
    // The hook is kept by the clip it watches, so it holds weak pointers; strong ones could keep
    // the clip alive. A pop that was not tapped, or was tapped wrongly, ends here and hands over
    // to the next bear.
    onLastFrame(up, [this, weakUp, weakBear] {
        if (auto u = weakUp.lock()) u->stop();
        if (auto b = weakBear.lock()) bears_.setEnabled(indexOf(b), false);
        popping_.reset();
        playBear();
    });
}

void Sightwords_WhackaMole::onClick(std::size_t index) {
    // The cover may still stand over the bears that pop under it: no tap counts before the start.
    if (!started() || removed() || index >= bears_.size()) return;
    auto bear = std::dynamic_pointer_cast<rt::Clip>(bears_.clips()[index]);
    if (!bear || bear != popping_) return;
    gameKit.instruction.stopIns();
    // Disabled at once, so that a second tap in the same pop cannot count. After a wrong tap the
    // pop still plays out.
    bears_.setEnabled(index, false);
    // The text decides, not the place in bearArr_, so a decoy equal to the word counts as a hit
    // too.
    if (shown(bear) == word_) {
        playSound(kit::wordVoice(word_));
        bearArr_.erase(std::remove(bearArr_.begin(), bearArr_.end(), bear), bearArr_.end());
        if (!rightArray_.empty()) rightArray_.pop_back();
        onCorrect(bear);
    } else {
        gameKit.sounds.playWrongSound();
        gameKit.instruction.enableButton();
    }
}

void Sightwords_WhackaMole::onCorrect(const rt::ClipPtr& bear) {
    // The pop's hook must go before the bear leaves frame 1, where up stands; left in place it
    // could call playBear() while the hit is still playing.
    if (auto up = part(bear, "up")) clearFrame(up, up->totalFrames());
    popping_.reset();
    bg_->setChildIndex(bear, bg_->numChildren() - 1);
    playSound(std::string(AppData::OtherSound) + kHitSound);
    bear->gotoAndStop(2);
    ++whackedCnt_;
    auto whack = part(bear, "whack");
    auto settle = [this, weak = std::weak_ptr<rt::Clip>(bear)] {
        auto b = weak.lock();
        if (!b || removed()) return;
        // The frame comes first: correctAnim stands on frame 3, as whack stands on frame 2.
        b->gotoAndStop(3);
        bundle::setTextOf(part(b, "correctAnim"), word_);
        gameKit.instruction.enableButton(false);
        if (whackedCnt_ >= kHitsNeeded) {
            if (!gameKit.victory.showVictory(container(), {}, owner(), [this] { gameOver(); }))
                logProblem("the victory animation could not start");
        } else {
            playBear();
        }
    };
    if (!whack) {
        logProblem("bear " + bear->name() + " has no whack");
        settle();
        return;
    }
    whack->gotoAndPlay(1);
    bundle::setTextOf(whack, word_);
    std::weak_ptr<rt::Clip> weakWhack = whack;
    onLastFrame(whack, [weakWhack, settle] {
        if (auto w = weakWhack.lock()) w->stop();
        settle();
    });
}

void Sightwords_WhackaMole::clearHooks() {
    for (const auto& bear : bears_.clips())
        for (const char* name : {"up", "whack"})
            if (auto clip = part(bear, name)) clip->clearFrameHooks();
}

void Sightwords_WhackaMole::cleanUp() {
    // Goes first, because it walks the clips of bears_, which the next line clears.
    clearHooks();
    bears_.clear();
    popping_.reset();
}
