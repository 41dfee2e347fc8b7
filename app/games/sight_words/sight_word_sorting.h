#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/game/base_game.h"
#include "app/kit/drag_piece.h"
#include "app/kit/shake.h"

// Where the two sorting games part ways in their shared handling of a drag.
struct SortingStyle {
    const char* logName = "Sight-word game";
    // The wrong shake starts after this delay; the items are free again after `freeAgainMs`.
    double shakeDelaySeconds = 0.2;
    double freeAgainMs = 1000;
};

// The drag of the sight-word sorting games: items the child drags onto a labelled target, one at a
// time; a pick-up silences the instruction, takes the hand away and holds the other items until the
// drop is judged; a wrong drop puts the item back home, shakes it and frees the items again later.
// Each item's home is its dealt place, so a shake cut short by a pick-up never moves it.
class SightWordSorting : public BaseGame {
  public:
    SightWordSorting(const GameKit& kit, SortingStyle style);
    ~SightWordSorting() override;

    // "Words" entry 0 as written, and the decoys left once it is taken out of the built-in list.
    const std::string& practisedWord() const { return word_; }
    const std::vector<std::string>& decoys() const { return decoys_; }
    // Rounds done so far (won, or sorted to the end).
    int roundsDone() const { return count_; }
    // The round's items and whether the data let a round be dealt at all.
    const std::vector<rt::ClipPtr>& items() const { return items_; }
    bool playable() const { return playable_; }
    bool itemFree(const rt::ClipPtr& item) const { return drag_.enabled(item); }
    rt::DisplayObjectPtr held() const { return drag_.dragging(); }
    bool shaking(const rt::ClipPtr& item) const { return shake_.running(item); }
    // The word an item carries.
    virtual std::string wordOf(const rt::ClipPtr& item) const = 0;

  protected:
    bool hasHintButton() const override { return true; }
    void cleanUp() override;

    // The game's own part of a pick-up (the item's held look) and of a drop (judging it).
    virtual void pickedUp(const rt::ClipPtr& item) = 0;
    virtual void dropped(const rt::ClipPtr& item) = 0;

    // The items of the game; their current places become their homes.
    void takeItems(std::vector<rt::ClipPtr> items);
    void setItemsFree(bool free) { drag_.setAllEnabled(free); }
    void putHome(const rt::ClipPtr& item);
    // Wrong sound, a wrong answer counted, the shake, and the items free again later (`restore` first).
    void wrongDrop(const rt::ClipPtr& item, std::function<void()> restore = {});
    // The one pending timer of the game; a new one replaces it.
    void pending(double ms, std::function<void()> fn);
    // The practised word and the decoys, taken from words() against the game's built-in list; false
    // (logged) when "Words" is empty.
    bool takeWords(const std::vector<std::string>& builtIn);

    SortingStyle style_;
    std::string word_;
    std::vector<std::string> decoys_;
    int count_ = 0;
    bool playable_ = false;
    std::string currText_;

  private:
    DragPiece drag_;
    Shake shake_;
    std::vector<rt::ClipPtr> items_;
    std::map<const rt::DisplayObject*, std::pair<double, double>> homes_;
    rt::TimerId timer1_ = 0;
};
