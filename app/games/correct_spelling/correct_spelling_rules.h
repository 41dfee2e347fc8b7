#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/random.h"

// The rules of the correct-spelling games that need no display, kept apart so they can be checked on
// their own.
namespace correct_spelling {

// Rounds a game plays, on the first words of its shuffled list.
inline constexpr std::size_t kRounds = 3;

// The spellings a round offers: the word's rotations (the word among them), shuffled.
std::vector<std::string> spellings(const std::string& word, rt::Random& random);

// What the choice clips of a round show, and in which order the game keeps them from now on.
struct Placement {
    // order[k]: the place, in the list as it stood before the round, of the clip now at place k.
    std::vector<std::size_t> order;
    // texts[k]: the lower-case text of the clip at place k; the clips beyond texts.size() are hidden.
    std::vector<std::string> texts;
    // The place of the clip that shows the word: the last of them when several do.
    std::optional<std::size_t> right;
    // No clip showed the word, so the list was shuffled and its new first clip shows it instead.
    bool reordered = false;
};

// Clip k shows spelling k; when none of the shown clips holds the word, the list is shuffled and the
// clip that is now first shows the word, so one choice is always right.
Placement place(const std::vector<std::string>& spellings, std::size_t clips, const std::string& word,
                rt::Random& random);

// The shooting games: the cannon's label by the tapped box's name ("p0" left, "p2" right, else the
// middle), and the frame of the cannon's `inside` at which the bomb leaves.
std::string shotLabel(const std::string& boxName);
int launchFrame(const std::string& shotLabel);
// The frame of a bubble's text box: the short one for texts of fewer than three letters.
int textBoxFrame(const std::string& text);

// The motorboat game.
namespace motorboat {

// Different orders of the word's letters, counted up to `cap`.
std::size_t distinctOrders(const std::string& word, std::size_t cap);

// One spelling a flag: the word first, then new random orders of its letters. A word with fewer
// orders than flags fills the rest with repeats of its first wrong spelling (or of the word itself).
std::vector<std::string> flagSpellings(const std::string& word, std::size_t flags, rt::Random& random);

// Where a flag starts, right of the stage; a flag whose name holds a "1" trails by one width.
double startX(double flagWidth, double stageWidth, const std::string& flagName);
// A step from `before` to `after` reaches the stopping window (0, width/2), or jumps over it.
bool entersWindow(double before, double after, double flagWidth);
// The flag has left on the left: the next word's flags are set up.
bool passedLeftBound(double x, double flagWidth, double stageWidth);
// A scenery tile is off the stage on the left and goes round to the right of its partner.
bool tileWraps(double x, double tileWidth, double stageWidth);
double wrappedX(double partnerX, double tileWidth, int steps, double step);
// The lane of a flag by its name ("p2" is lane 2).
std::optional<int> lane(const std::string& flagName);

}  // namespace motorboat

}  // namespace correct_spelling
