#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/random.h"

// The rules of the sight-word games that need no display, kept apart so they can be checked on their
// own.
namespace sight_words {

// The built-in decoys of the two sorting games, in their order.
inline const std::vector<std::string> kBasketDecoys = {"look", "can", "me", "the", "see"};
inline const std::vector<std::string> kChestDecoys = {"up", "can", "me", "the", "see"};

// The fruit kinds, frame labels of a fruit's `inside.fruit`.
inline const std::vector<std::string> kFruitKinds = {"strawberry", "apple", "watermelon", "plum", "mango"};

inline constexpr int kRounds = 3;
inline constexpr std::size_t kBears = 5;
inline constexpr int kHitsNeeded = 3;

// The decoy list without the entries that are the practised word in any letter case; the others keep
// their order.
std::vector<std::string> decoysWithout(const std::vector<std::string>& list, const std::string& word);

// The frame of a fruit's text box: 1 for words of up to five characters, 2 for longer ones.
int textBoxFrame(const std::string& word);

// Where a right fruit rests on the basket, in the basket's parent's coordinates.
struct Point {
    double x = 0, y = 0;
};
Point basketSnap(double basketX, double basketY, double fruitHeight);

// The gem kind (a frame of a gem's `inside`) of round `round` (0, 1, 2): kinds 4, 3 and 2.
int gemKind(int round);

// The words of the gems in name order, for chests labelled `chestWords` (box0, box1): the first two
// gems carry box0's and box1's word, each later pair both words in a random order.
std::vector<std::string> dealGemWords(std::array<std::string, 2> chestWords, std::size_t gems,
                                      rt::Random& random);

// Which chest a released gem goes to: box0 is tried first and a hit on it settles the drop; none hit
// is wrong.
struct ChestDrop {
    std::optional<std::size_t> chest;
    bool right = false;
};
ChestDrop judgeChestDrop(const std::array<bool, 2>& hits, const std::string& text,
                         const std::array<std::string, 2>& labels);

// Whack-a-mole decoys: the word's rotations less one entry equal to it, then the list's own entries
// appended in turn, at most one a bear, until it holds as many as there are bears. A word whose
// rotations leave nothing (a single letter) is padded with the word itself, so every bear can still be
// dealt one.
std::vector<std::string> whackDecoys(const std::string& word, std::size_t bears = kBears);

// The pops of the whack-a-mole loop: three random pops among the bears in play but the first, then one
// of the first bear (which always shows the word), and so on.
class PopSchedule {
  public:
    // The position in the bears in play of the next bear to pop; with one bear in play, that one.
    std::size_t next(std::size_t inPlay, rt::Random& random);
    int counter() const { return counter_; }

  private:
    int counter_ = 0;
};

}  // namespace sight_words
