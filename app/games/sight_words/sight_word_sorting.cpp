/*
 * Runs the drag cycle the sorting games share: takeItems() notes the homes and registers the
 * drags, a pick-up locks the items, and the subclass judges the release in dropped(). After a
 * wrong drop the timer in wrongDrop() unlocks them; after a right one the subclass has to do it.
 * That timer and the subclass's own waits share one slot.
 */
#include "app/games/sight_words/sight_word_sorting.h"

#include "app/game/game_kit.h"
#include "app/games/sight_words/sight_words_rules.h"
#include "app/kit/hand_tutorial.h"
#include "app/kit/instruction_handler.h"
#include "app/sound/general_sounds.h"

SightWordSorting::SightWordSorting(const GameKit& kit, SortingStyle style)
    : BaseGame(kit, style.logName), style_(style), drag_(kit.rt, owner()), shake_(kit.rt, owner()) {}

// Also here, so that a game dropped without the manager's teardown leaves no drag behind.
SightWordSorting::~SightWordSorting() {
    removeAllStuff();
}

void SightWordSorting::cleanUp() {
    // A finger still down when the child leaves must find nothing to drop.
    drag_.clear();
    shake_.cancelAll();
    cancelTimer(timer1_);
    timer1_ = 0;
}

bool SightWordSorting::takeWords(const std::vector<std::string>& builtIn) {
    if (words().empty() || words().front().empty()) {
        logProblem("the path entry has no word to practise");
        return false;
    }
    word_ = words().front();
    decoys_ = sight_words::decoysWithout(builtIn, word_);
    return true;
}

void SightWordSorting::takeItems(std::vector<rt::ClipPtr> items) {
    items_ = std::move(items);
    for (const auto& item : items_) {
        // Homes are keyed by address, which stays valid because items_ owns the clips.
        homes_[item.get()] = {item->x(), item->y()};
        std::weak_ptr<rt::Clip> weak = item;
        drag_.add(
            item,
            [this, weak](rt::PointerEvent&) {
                auto it = weak.lock();
                if (!it || removed()) return false;
                // A pick-up during the wrong shake ends it first, so the item leaves from home.
                shake_.cancel(it);
                // The word is fixed at pick-up, and dropped() judges by it.
                currText_ = wordOf(it);
                gameKit.instruction.stopIns();
                gameKit.hand.removeAllStuff();
                drag_.setAllEnabled(false);
                pickedUp(it);
                return true;
            },
            [this, weak](rt::PointerEvent&) {
                if (auto it = weak.lock(); it && !removed()) dropped(it);
            });
        // Items start locked; the deal must call setItemsFree(true).
        drag_.setEnabled(item, false);
    }
}

void SightWordSorting::putHome(const rt::ClipPtr& item) {
    if (auto it = homes_.find(item.get()); it != homes_.end())
        item->setPosition(it->second.first, it->second.second);
}

void SightWordSorting::wrongDrop(const rt::ClipPtr& item, std::function<void()> restore) {
    putHome(item);
    gameKit.sounds.playWrongSound();
    gameKit.instruction.enableButton();
    shake_.start(item, style_.shakeDelaySeconds);
    // `restore` runs before the unlock, so an item has its resting look again before it can be
    // picked up.
    pending(style_.freeAgainMs, [this, restore = std::move(restore)] {
        if (restore) restore();
        drag_.setAllEnabled(true);
    });
}

void SightWordSorting::pending(double ms, std::function<void()> fn) {
    cancelTimer(timer1_);
    timer1_ = after(ms, [this, fn = std::move(fn)] {
        // Zeroed before fn runs: fn may call pending() itself, and clearing afterwards would lose
        // the new timer's id.
        timer1_ = 0;
        fn();
    });
}
