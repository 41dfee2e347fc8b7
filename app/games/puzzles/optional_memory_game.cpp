/*
 * Runs a memory game over parallel lists: one index names a card in cards_, its word in words_,
 * its state in inPlay_ and its listener in tapIds_. setUp deals the shuffled words face up, and
 * onStart starts the timer that leads through closeCards to closingEnded. Each second tap leads
 * after a pause to judge, which goes to right and pairDone or to wrong. turned_ holds the cards
 * under judgement and stays filled until the fade or the turning back is over, which blocks
 * further taps meanwhile.
 */
#include "app/games/puzzles/optional_memory_game.h"

#include <algorithm>

#include "app/core/app_data.h"
#include "app/core/bundle_children.h"
#include "app/core/file_path.h"
#include "app/core/helper.h"
#include "app/core/utilities.h"
#include "app/game/game_kit.h"
#include "app/games/puzzles/puzzle_sounds.h"
#include "app/kit/hand_tutorial.h"
#include "app/kit/victory_anim_handler.h"
#include "app/kit/voices.h"
#include "app/sound/general_sounds.h"
#include "app/sound/sound_manager.h"

namespace {

constexpr const char* kBack = "back";
constexpr const char* kFront = "front";
constexpr const char* kEnd = "end";

}  // namespace

Optional_MemoryGame::Optional_MemoryGame(const GameKit& kit) : BaseGame(kit, "Memory game") {
    container()->setName("Optional_MemoryGame");
}

Optional_MemoryGame::~Optional_MemoryGame() {
    // Done here because a virtual call from the base destructor could no longer reach this class's
    // overrides.
    removeAllStuff();
}

rt::ClipPtr Optional_MemoryGame::side(std::size_t card, const char* name) const {
    return card < cards_.size() ? bundle::childAs<rt::Clip>(cards_[card], name) : nullptr;
}

// A listener id of 0 stands for a card without a listener.
bool Optional_MemoryGame::takesTaps(std::size_t card) const {
    return card < tapIds_.size() && tapIds_[card] != 0;
}

void Optional_MemoryGame::setUp() {
    bg_ = std::dynamic_pointer_cast<rt::Container>(takePlayfield("bg"));
    placeHomeButton();
    if (!bg_) {
        logProblem("the bundle has no bg; nothing to play");
        // Leaving early keeps cards_ and words_ empty, so onStart starts no preview timer.
        return;
    }
    star1_ = bundle::childAs<rt::Clip>(bg_, "star1");
    star2_ = bundle::childAs<rt::Clip>(bg_, "star2");
    for (const auto& star : {star1_, star2_})
        if (star) star->setVisible(false);
    if (!star1_ || !star2_) logProblem("the bundle lacks star1 or star2; pairs go without sparkles");

    std::vector<std::string> problems;
    pairs_ = memory_cards::parsePairs(words(), problems);
    for (const auto& p : problems) logProblem(p);

    for (const auto& c : bg_->children())
        if (c->name().find('o') != std::string::npos)
            if (auto card = std::dynamic_pointer_cast<rt::Clip>(c)) cards_.push_back(card);
    if (cards_.size() < 2 * pairs_.size()) {
        logProblem("the bundle has " + std::to_string(cards_.size()) + " cards for " +
                   std::to_string(pairs_.size()) + " pairs; the pairs that fit are played");
        // Keeps only pairs with both cards: 5 cards for 3 pairs give 5 / 2 = 2 pairs, so 4 words
        // are dealt and the fifth card is hidden below.
        pairs_.resize(cards_.size() / 2);
    }
    if (pairs_.empty()) logProblem("no pair to play");
    words_ = memory_cards::cardWords(pairs_);
    Utilities::ShuffleArray(gameKit.rt.random, words_);

    // Sized to all cards, not just the dealt ones, so every card index is valid in both lists;
    // hidden cards stay out of play.
    inPlay_.assign(cards_.size(), false);
    tapIds_.assign(cards_.size(), 0);
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        auto& card = cards_[i];
        if (i >= words_.size()) {
            card->setVisible(false);
            continue;
        }
        inPlay_[i] = true;
        card->gotoAndStop(2);
        if (auto front = side(i, kFront)) {
            front->gotoAndStop(1);
            bundle::setTextOf(front, words_[i]);
        } else {
            logProblem("card " + card->name() + " has no front");
        }
    }
}

void Optional_MemoryGame::onStart() {
    soundManager().playBG(std::string(AppData::BGSound) + puzzles::kMusic);
    const std::string& name = gameKit.runningEntry.instructionSound;
    if (auto path = FilePath::join(gameKit.rt.log, AppData::InstructionSound, name))
        insSound_ = playSound(*path);
    // From the start, not from the end of the voice.
    if (!words_.empty())
        timer_ = after(kPreviewMs, [this] {
            // The timer has fired, so its id is dropped before cleanUp could cancel it.
            timer_ = 0;
            closeCards();
        });
}

void Optional_MemoryGame::cleanUp() {
    setTaps(false);
    cancelTimer(timer_);
    timer_ = 0;
    for (const auto& card : cards_) killTweensOf(card);
}

void Optional_MemoryGame::setTaps(std::size_t card, bool on) {
    if (card >= cards_.size()) return;
    // Asking twice for the same state changes nothing, and a matched card is refused because
    // pairDone has cleared its inPlay_ flag.
    if (on && !tapIds_[card] && inPlay_[card]) {
        tapIds_[card] = onTap(cards_[card], [this, card] { tap(card); });
    } else if (!on && tapIds_[card]) {
        offPointer(cards_[card], rt::PointerType::Tap, tapIds_[card]);
        tapIds_[card] = 0;
    }
}

// Cards in turned_ stay deaf even when all are switched on, so the same card cannot be turned
// twice in one try.
void Optional_MemoryGame::setTaps(bool on) {
    for (std::size_t i = 0; i < cards_.size(); ++i)
        setTaps(i, on && std::find(turned_.begin(), turned_.end(), i) == turned_.end());
}

void Optional_MemoryGame::closeCards() {
    if (removed() || closed_) return;
    closed_ = true;
    // Taps open before the turning ends, so the child may pick a card while the fronts are still
    // moving; closingEnded allows for that.
    setTaps(true);
    std::vector<std::size_t> closing;
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        if (!inPlay_[i]) continue;
        cards_[i]->gotoAndStop(2);
        auto front = side(i, kFront);
        if (!front) continue;
        bundle::setTextOf(front, words_[i]);
        front->gotoAndPlay(1);
        closing.push_back(i);
    }
    // The fronts turn together. The end hangs on every one of them and the first to arrive acts, so a
    // card tapped meanwhile (its front gone) cannot keep the others face down.
    for (std::size_t i : closing) onLastFrame(side(i, kFront), [this] { closingEnded(); });
    // With no front to wait for, no last frame would come and the cards would stay face up.
    if (closing.empty()) closingEnded();
}

void Optional_MemoryGame::closingEnded() {
    // Several fronts can report their last frame; only the first report passes.
    if (removed() || closingDone_) return;
    closingDone_ = true;
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        if (auto front = side(i, kFront)) clearFrame(front, front->totalFrames());
        // A card tapped during the closing already shows frame 1 and its back must not be reset.
        // The check of turned_ below covers cards that wrong() has put on frame 2 again, since it
        // turns them down itself.
        if (!inPlay_[i] || cards_[i]->currentFrame() != 2) continue;
        if (std::find(turned_.begin(), turned_.end(), i) != turned_.end()) continue;
        turnDown(i);
    }
    if (auto first = bundle::childAs(bg_, "o1"))
        gameKit.hand.TapAnimation(container(), first.get(), bg_.get());
    else
        logProblem("the bundle has no card o1 for the hand");
}

void Optional_MemoryGame::turnDown(std::size_t card) {
    cards_[card]->gotoAndStop(1);
    if (auto back = side(card, kBack)) {
        back->gotoAndStop(1);
        bundle::setTextOf(back, words_[card]);
    }
}

void Optional_MemoryGame::tap(std::size_t card) {
    // The size check holds from the second card until turned_ is cleared, through the look, the
    // sparkles and the fade.
    if (removed() || ended_ || !takesTaps(card) || turned_.size() >= 2) return;
    if (insSound_) soundManager().pauseSound(insSound_);
    gameKit.hand.removeAllStuff();
    setTaps(card, false);
    turned_.push_back(card);
    clickSound_ = playSound(std::string(AppData::SFXSound) + kCardSound);
    // Drops what closeCards or wrong() hung on this front's last frame, as the card now leaves its
    // front.
    if (auto front = side(card, kFront)) clearFrame(front, front->totalFrames());
    cards_[card]->gotoAndStop(1);
    if (auto back = side(card, kBack)) {
        bundle::setTextOf(back, words_[card]);
        back->gotoAndPlay(1);
        // The callback holds the back weakly, so it does not keep the clip alive.
        std::weak_ptr<rt::Clip> weak = back;
        onLastFrame(back, [weak] {
            if (auto b = weak.lock()) b->gotoAndStop(kEnd);
        });
    }
    if (turned_.size() < 2) return;
    setTaps(false);
    // The first card may still be flipping when the second is tapped; it is moved to its end so
    // that its word can be read during the pause.
    if (auto back = side(turned_.front(), kBack)) {
        clearFrame(back, back->totalFrames());
        back->gotoAndStop(kEnd);
    }
    timer_ = after(kLookMs, [this] {
        timer_ = 0;
        judge();
    });
}

void Optional_MemoryGame::judge() {
    if (turned_.size() != 2) return;
    // turned_ holds card indices, and the words were shuffled, so the judgement goes by the words
    // and not by neighbouring positions.
    if (memory_cards::isPair(pairs_, words_[turned_[0]], words_[turned_[1]]))
        right();
    else
        wrong();
}

void Optional_MemoryGame::right() {
    const std::size_t a = turned_[0], b = turned_[1];
    // Copied for the callback, which runs after the first word's voice and so needs nothing from
    // turned_.
    const std::string second = words_[b];
    wordSound_ = playSound(kit::wordVoice(words_[a]), 1,
                           [this, second] { wordSound_ = playSound(kit::wordVoice(second)); });
    auto sparkle = [](const rt::ClipPtr& star, const rt::ClipPtr& card) {
        if (!star) return;
        star->setPosition(card->x(), card->y());
        star->gotoAndPlay(1);
        star->setVisible(true);
        // Raised above its siblings so that no card covers the sparkle.
        if (auto parent = star->parent()) parent->setChildIndex(star, parent->numChildren() - 1);
    };
    sparkle(star1_, cards_[a]);
    sparkle(star2_, cards_[b]);
    // Only star1 times the round. Without it, or with a single frame, the pair is finished at
    // once, as no later frame would do it.
    if (star1_ && star1_->totalFrames() > 1)
        onLastFrame(star1_, [this, a, b] { pairDone(a, b); });
    else
        pairDone(a, b);
}

void Optional_MemoryGame::pairDone(std::size_t a, std::size_t b) {
    for (const auto& star : {star1_, star2_})
        if (star) {
            // A star of 20 frames rests on 19; one of a single frame would give 0, so the lower
            // bound keeps it on 1.
            star->gotoAndStop(std::max(1, star->totalFrames() - 1));
            star->setVisible(false);
        }
    ++pairCount_;
    // Cleared before the fade, so that setTaps(true) at its end passes over these two cards.
    inPlay_[a] = inPlay_[b] = false;
    rt::TweenProps gone;
    gone.alpha = 0;
    rt::TweenOptions options;
    options.onComplete = [this] {
        turned_.clear();
        if (!ended_) setTaps(true);
    };
    tweenTo(cards_[b], kFadeSeconds, gone);
    // Only one of the two tweens carries the completion, so turned_ is cleared and the taps
    // reopened once per pair.
    tweenTo(cards_[a], kFadeSeconds, gone, std::move(options));
    if (static_cast<std::size_t>(pairCount_) < pairs_.size()) return;
    // Without waiting for the fading.
    ended_ = true;
    if (!gameKit.victory.showVictory(container(), {}, owner(), [this] { gameOver(); }))
        logProblem("the victory animation could not start");
}

void Optional_MemoryGame::wrong() {
    gameKit.sounds.playWrongSound();
    const std::size_t a = turned_[0], b = turned_[1];
    for (std::size_t card : {a, b}) {
        cards_[card]->gotoAndStop(2);
        if (auto front = side(card, kFront)) {
            bundle::setTextOf(front, words_[card]);
            front->gotoAndPlay(1);
        }
    }
    // turned_ is emptied only after both cards are face down, and before setTaps(true), which
    // would otherwise skip them.
    auto closed = [this, a, b] {
        for (std::size_t card : {a, b}) {
            if (auto front = side(card, kFront)) front->gotoAndStop(kEnd);
            turnDown(card);
        }
        turned_.clear();
        setTaps(true);
    };
    // The first card's front times both; if it is missing or has one frame, the cards close at
    // once.
    if (auto front = side(a, kFront); front && front->totalFrames() > 1)
        onLastFrame(front, closed);
    else
        closed();
}
