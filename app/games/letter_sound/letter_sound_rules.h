#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The rules of the crate, fishing and vowel-team rounds that need no display, kept apart so they can be
// checked on their own.
namespace letter_sound {

using Cells = std::vector<std::string>;

// ---------------------------------------------------------------- crates

// The three crates of a round by Type, in the order they show the cells; "boxAns" is the empty one.
// nullopt for a Type the game has no crates for.
std::optional<std::array<const char*, 3>> crateNames(std::string_view type);
// Where the empty crate stands among the three.
std::optional<std::size_t> crateBlank(std::string_view type);

// The crate round as the data allows it: three cells with the target at its Type place. Otherwise a
// line saying what is wrong (the round is then skipped, so the child is never stuck on it).
std::string crateProblem(const Cells& cells, const std::string& target, std::string_view type);

// Seconds a crate or slot grows in a missing-letter spell-out: two letters take longer to say, a long
// group longer still; three letters take the short time.
double growSeconds(std::string_view cellText);

// ---------------------------------------------------------------- fishing

// The slots (by number among `slotCount`) that show a word of `letters` letters: the surplus slots are
// dropped one at a time from the end, then the start, then the end, ... Empty when the row is short.
std::vector<std::size_t> trimSlots(std::size_t slotCount, std::size_t letters);

// The letters (by place in the word) that the catch fills. A one-letter target that occurs once: that
// letter; else "begin" the first letter and "end" the last if they are the target, "middle" the first
// that is. A group: its cell's place and the next letter, when the word spells it there. Empty when the
// rule finds nothing.
std::vector<std::size_t> fishBlank(const std::string& word, const Cells& cells, const std::string& target,
                                   std::string_view type);

// The hook's way back to its resting place, one step a frame: a release at least 0.1 H from rest
// retracts by 5% of the release offset a frame (20 frames in all); closer, it snaps home at once.
struct HookMotion {
    double restX = 0, restY = 0;
    double x = 0, y = 0;
    // The release offset: rest minus the hook at the last release or catch.
    double dx = 0, dy = 0;
    bool hasOffset = false;
    bool retracting = false;

    void setRest(double atX, double atY);
    // At the end of a drag or a tap's flight; `stageHeight` is H in the boat's units. True: snapped.
    bool release(double atX, double atY, double stageHeight);
    // One frame. True when the hook is at rest (it is then exactly there and no longer retracts).
    bool step();
    bool atRest() const;
};

// ---------------------------------------------------------------- vowel teams

// The slots ("txt" + number) of the centred row for a word of `length` letters; empty outside 2 to 8.
std::vector<int> vowelRow(std::size_t length);

// The letters (by place) hidden for `grapheme`: its first complete occurrence from the left. A split team
// "a_e" is its two letters with one between. Empty when the word lacks it or the grapheme has four or more
// letters (no rule for those).
std::vector<std::size_t> vowelBlank(const std::string& word, const std::string& grapheme);

// The round's choices: the first `distractors` of the same-sound list (lower-cased, the grapheme itself
// never twice), then the grapheme; the caller shuffles them.
std::vector<std::string> vowelChoices(const std::vector<std::string>& sameSound, std::size_t distractors,
                                      const std::string& grapheme);

// The fruit kinds of the catapult: eight, kind 4 never.
std::vector<int> fruitKinds();

}  // namespace letter_sound
