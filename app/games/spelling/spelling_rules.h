#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "runtime/display/geometry.h"

// The rules of the spelling games that need no display, kept apart so they can be checked on their own.
namespace spelling {

// The two letter-block games differ in how many blocks their boards have.
enum class Board {
    EightBlocks,  // blocks 1 to 8: words of 2 to 8 letters
    FiveBlocks,   // blocks 1 to 5: words of 2 to 5 letters
};

// The numbers of the blocks and pieces ("block" + m, "optn" + m) that a word of `length` letters uses,
// in row order; empty when the board has no row for that length.
std::vector<int> slotRow(Board board, std::size_t length);

// The word's letters, one a character.
std::vector<std::string> lettersOf(const std::string& word);

enum class Drop {
    Right,
    Wrong,
    NotJudged,  // nothing was being dragged
};

// A release of a dragged piece: right only over the next block of the row with the word's next letter.
// A repeated letter is right on whichever piece it stands.
Drop judgeDrop(bool dragging, bool overNextBlock, const std::string& pieceLetter,
               const std::vector<std::string>& letters, std::size_t placed);

// The rocket's steering, in degrees and in the playfield's units.

// Into the range above -180 up to 180, as the display runtime keeps rotations.
double normalDegrees(double degrees);
// The heading that points the rocket's nose (drawn pointing down) from `from` at `to`.
double headingTo(rt::Point from, rt::Point to);

inline constexpr double kTurnStep = 15;

struct Turn {
    double rotation = 0;
    bool reached = false;
};
// One frame of turning toward `heading`: a snap when less than a step away, else a step the shorter way.
Turn turnStep(double rotation, double heading);

struct Move {
    rt::Point at;
    bool reached = false;
};
// One frame of flight: exactly `step` straight at the target, or no move within a step of it.
Move stepToward(rt::Point from, rt::Point to, double step);

struct TailPlace {
    rt::Point at;
    rt::Point offset;  // from the leader, kept for a part that comes to sit exactly on it
};
// A tail part `spacing` from its leader, on the line toward where it stands; a part on its leader keeps
// the offset it had last (none yet: it stays where it is).
TailPlace followAt(rt::Point leader, rt::Point part, double spacing, rt::Point lastOffset);

// Whether the star's letter is the next one the word needs; a repeated letter counts on any of its stars.
bool collects(const std::string& starLetter, const std::vector<std::string>& letters, std::size_t collected);

}  // namespace spelling
