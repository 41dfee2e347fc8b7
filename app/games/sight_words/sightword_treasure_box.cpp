/*
 * Plays the gem-sorting game: setUp() collects gems and chests, setGame() labels the chests and
 * deals the gems, and dropped() judges each release. A right gem is hidden and sent home while a
 * slot clip in the chest takes over its look; boxGems_ remembers which gem fills which slot. The
 * last gem leads to allSorted(), whose timer starts the next round or ends the game. gemWords_
 * runs parallel to items(), whose order stays fixed, so wordOf() goes by position.
 */
#include "app/games/sight_words/sightword_treasure_box.h"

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

SortingStyle chestStyle() {
    SortingStyle s;
    s.logName = "Treasure-box game";
    s.shakeDelaySeconds = 0.3;
    s.freeAgainMs = 500;
    return s;
}

rt::ClipPtr insideOf(const rt::DisplayObjectPtr& o) {
    return bundle::childAs<rt::Clip>(o, "inside");
}

}  // namespace

Sightword_TreasureBox::Sightword_TreasureBox(const GameKit& kit) : SightWordSorting(kit, chestStyle()) {}

std::string Sightword_TreasureBox::wordOf(const rt::ClipPtr& gem) const {
    const auto& all = items();
    const auto at = std::find(all.begin(), all.end(), gem);
    if (at == all.end()) return {};
    const auto i = static_cast<std::size_t>(at - all.begin());
    return i < gemWords_.size() ? gemWords_[i] : std::string();
}

// Looked up on every call and not stored, because a frame change of `inside` can make its children
// afresh. boxes_ must be filled before this is called.
rt::ContainerPtr Sightword_TreasureBox::chestMc(std::size_t chest) const {
    return bundle::childAs<rt::Container>(insideOf(boxes_[chest]), "mc");
}

std::string Sightword_TreasureBox::label(std::size_t chest) const {
    return bundle::textOf(chestMc(chest));
}

void Sightword_TreasureBox::setUp() {
    bg_ = std::dynamic_pointer_cast<rt::Clip>(takePlayfield("bg"));
    if (!bg_) {
        logProblem("the bundle has no playfield bg");
        return;
    }
    const bool haveWord = takeWords(kChestDecoys);
    gemHolder_ = bundle::childAs<rt::Container>(bg_, "gems");
    std::vector<rt::ClipPtr> gems;
    if (gemHolder_)
        for (int i = 0; i < gemHolder_->numChildren(); ++i)
            if (auto gem = bundle::childAs<rt::Clip>(gemHolder_, "p" + std::to_string(i)))
                gems.push_back(gem);
    std::vector<rt::ClipPtr> chests;
    for (int i = 0; i < bg_->numChildren(); ++i)
        if (auto chest = bundle::childAs<rt::Clip>(bg_, "box" + std::to_string(i))) chests.push_back(chest);
    // Done before the checks below, so gems and chests stay hidden also when no round can be
    // dealt.
    for (auto& g : gems) g->setVisible(false);
    for (auto& c : chests) c->setVisible(false);

    if (gems.empty()) logProblem("the bundle has no gems bg.gems.p0, p1, ...");
    if (chests.size() != 2) logProblem("the bundle has " + std::to_string(chests.size()) + " chests, not 2");
    // Round k takes decoy k: a list shorter than the rounds cannot be played to the end.
    if (decoys_.size() < static_cast<std::size_t>(kRounds)) logProblem("too few decoys for three rounds");
    // A third chest is logged but does not stop the game: the first two are used and the rest stay
    // hidden.
    playable_ = haveWord && !gems.empty() && chests.size() >= 2 && decoys_.size() >= kRounds;
    if (!playable_) return;
    boxes_ = {chests[0], chests[1]};
    takeItems(std::move(gems));
}

void Sightword_TreasureBox::firstRound() {
    if (playable_) setGame();
}

void Sightword_TreasureBox::setGame() {
    ansCount_ = 0;
    // count_ is below kRounds at every deal and setUp() asked for at least that many decoys, so
    // the index holds.
    std::vector<std::string> pair = {text::lower(decoys_[static_cast<std::size_t>(count_)]),
                                     text::lower(word_)};
    Utilities::ShuffleArray(gameKit.rt.random, pair);
    Utilities::ShuffleArray(gameKit.rt.random, pair);
    for (std::size_t i = 0; i < 2; ++i) {
        auto inside = insideOf(boxes_[i]);
        // The frame is set before chestMc() is asked for, so label and slots are written to the
        // parts this frame shows.
        if (inside) inside->gotoAndStop(2);
        auto mc = chestMc(i);
        bundle::setTextOf(mc, pair[i]);
        boxes_[i]->setVisible(true);
        if (mc)
            for (int k = 0; k < mc->numChildren(); ++k)
                if (auto slot = mc->getChildByName("p" + std::to_string(k))) slot->setVisible(false);
    }

    // Taken from the end: rounds 0, 1 and 2 get kinds 4, 3 and 2, and 1 is left over.
    kind_ = gemFrame_.empty() ? 2 : gemFrame_.back();
    if (!gemFrame_.empty()) gemFrame_.pop_back();
    const auto& all = items();
    // The pair is passed in chest order, so the first gem carries the label of box0.
    gemWords_ = dealGemWords({pair[0], pair[1]}, all.size(), gameKit.rt.random);
    for (std::size_t g = 0; g < all.size(); ++g) {
        if (auto inside = insideOf(all[g])) {
            inside->gotoAndStop(kind_);
            bundle::setTextOf(inside, gemWords_[g]);
        }
        all[g]->setAlpha(1);
        all[g]->setVisible(true);
    }
    // In the first round the hand drags a gem to box0, whichever of the two words that chest got;
    // the first gem already matches.
    if (count_ == 0)
        for (std::size_t g = 0; g < all.size(); ++g)
            if (gemWords_[g] == pair[0]) {
                gameKit.hand.DragAnimation(container(), all[g].get(), gemHolder_.get(), boxes_[0].get(),
                                           bg_.get());
                break;
            }
    setItemsFree(true);
}

void Sightword_TreasureBox::pickedUp(const rt::ClipPtr& gem) {
    gem->gotoAndStop(1);
    // Written again because the frame change can make `inside` afresh without its word.
    bundle::setTextOf(insideOf(gem), wordOf(gem));
}

void Sightword_TreasureBox::dropped(const rt::ClipPtr& gem) {
    currTarget_ = gem;
    const auto drop = judgeChestDrop({gem->hitTestObject(*boxes_[0]), gem->hitTestObject(*boxes_[1])},
                                     currText_, {label(0), label(1)});
    // A gem let go outside both chests and one on the wrong chest are handled alike: back home,
    // shaken, and freed later.
    if (!drop.chest || !drop.right) {
        wrongDrop(gem);
        return;
    }
    const std::size_t chest = *drop.chest;
    // Hidden before it goes home, so the jump is not seen.
    gem->setVisible(false);
    putHome(gem);
    // Added before the slot is filled, so size() - 1 is this gem's own slot: the first gem gets 0,
    // the second 1.
    boxGems_[chest].push_back(gem);
    auto inside = insideOf(gem);
    fillSlot(chest, boxGems_[chest].size() - 1, inside ? inside->currentFrame() : kind_, currText_);
    // Must be set before onRight(), which shows the stars at this chest.
    currBox_ = boxes_[chest];
    onRight(gem);
}

void Sightword_TreasureBox::fillSlot(std::size_t chest, std::size_t k, int kind, const std::string& word) {
    auto slot = chestMc(chest) ? chestMc(chest)->getChildByName("p" + std::to_string(k)) : nullptr;
    // A gem without a slot is just not drawn in the chest; it is still in boxGems_ and still
    // counts as sorted.
    if (!slot) return;
    if (auto inside = insideOf(slot)) {
        inside->gotoAndStop(kind);
        bundle::setTextOf(inside, word);
    }
    slot->setVisible(true);
}

void Sightword_TreasureBox::onRight(const rt::ClipPtr& gem) {
    playSound(kit::wordVoice(wordOf(gem)));
    gameKit.sounds.playRIghtSound();
    gameKit.stars.showStars(container(), currBox_, StarAnimHandler::kYellowCircularStars);
    gameKit.instruction.disableButton();
    // The pick-up locked every item and no timer frees them after a right drop, so without this
    // the next gem could not be dragged.
    setItemsFree(true);
    ++ansCount_;
    // Each right drop adds one, so the counts meet when the last gem is in; wrong drops leave the
    // count alone.
    if (static_cast<std::size_t>(ansCount_) == items().size()) allSorted();
}

void Sightword_TreasureBox::allSorted() {
    if (!gameKit.victory.showVictory(container(), {})) logProblem("the victory animation could not start");
    for (std::size_t i = 0; i < 2; ++i) {
        // Read before the switch to frame 3, which can replace the clip holding the text; it is
        // then written to the new one.
        const std::string word = label(i);
        if (auto inside = insideOf(boxes_[i])) inside->gotoAndStop(3);
        auto mc = chestMc(i);
        bundle::setTextOf(mc, word);
        // The full chest is drawn afresh: every slot goes, also those beyond the number of gems.
        if (mc)
            for (int k = 0; k < mc->numChildren(); ++k)
                if (auto slot = mc->getChildByName("p" + std::to_string(k))) slot->setVisible(false);
        // The slots are refilled in the order the gems were sorted, so each gem keeps its place.
        // One word serves the whole chest, since only gems matching its label got in.
        for (std::size_t k = 0; k < boxGems_[i].size(); ++k) {
            auto inside = insideOf(boxGems_[i][k]);
            fillSlot(i, k, inside ? inside->currentFrame() : kind_, word);
        }
    }
    pending(kNextRoundMs, [this] {
        // Counted when the wait ends, so roundsDone() does not include this round while its
        // victory is showing.
        ++count_;
        if (count_ < kRounds)
            iterate();
        else
            gameOver();
    });
}

void Sightword_TreasureBox::iterate() {
    // The list sizes choose the next slot: a gem left over from the last round would push the new
    // round's first one to slot 1 or later.
    boxGems_[0].clear();
    boxGems_[1].clear();
    if (currTarget_) {
        currTarget_->setVisible(false);
        putHome(currTarget_);
    }
    startStep();
    setGame();
}
