#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/games/sight_words/sight_word_sorting.h"

// Two chests are labelled with the practised word and a decoy, and the gems carry one of the two; the
// child sorts every gem into the chest with its word, each into the chest's next slot. When all are
// sorted the chests show their full look and the victory plays; 3000 ms later the next round (decoy
// 1, 2, 3 of the list in turn) or "GameOver". The bundle: bg with `gems` (p0, p1, ...: `inside` with the
// kinds on frames 2 to 4 and txt) and the chests box0, box1 (`inside` frame 2 open, 3 full; inside.mc
// with txt and the slots p0, p1, ...).
class Sightword_TreasureBox : public SightWordSorting {
  public:
    static constexpr double kNextRoundMs = 3000;

    explicit Sightword_TreasureBox(const GameKit& kit);

    std::string wordOf(const rt::ClipPtr& gem) const override;
    const std::vector<rt::ClipPtr>& gems() const { return items(); }
    const std::array<rt::ClipPtr, 2>& boxes() const { return boxes_; }
    // The label of chest i as shown.
    std::string label(std::size_t chest) const;
    const std::vector<rt::ClipPtr>& sortedInto(std::size_t chest) const { return boxGems_[chest]; }
    int sortedThisRound() const { return ansCount_; }
    int gemKind() const { return kind_; }

  protected:
    void setUp() override;
    void firstRound() override;
    void pickedUp(const rt::ClipPtr& gem) override;
    void dropped(const rt::ClipPtr& gem) override;

  private:
    void setGame();
    rt::ContainerPtr chestMc(std::size_t chest) const;
    // Slot k of a chest shows a gem of `kind` with `word`; a slot the chest lacks is skipped.
    void fillSlot(std::size_t chest, std::size_t k, int kind, const std::string& word);
    void onRight(const rt::ClipPtr& gem);
    void allSorted();
    void iterate();

    rt::ClipPtr bg_;
    rt::ContainerPtr gemHolder_;
    std::array<rt::ClipPtr, 2> boxes_;
    std::array<std::vector<rt::ClipPtr>, 2> boxGems_;
    std::vector<int> gemFrame_ = {1, 2, 3, 4};
    int kind_ = 0;
    std::vector<std::string> gemWords_;
    int ansCount_ = 0;
    rt::ClipPtr currBox_, currTarget_;
};
