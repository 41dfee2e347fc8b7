#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The rules of a round that need no display, kept apart so they can be checked on their own.
namespace missing_letter {

using Cells = std::vector<std::string>;

// How the empty slot is chosen among the word's cells.
enum class BlankRule {
    // "begin" the first cell, "end" the last, "middle" the first cell that is the target.
    ByType,
    // A target that is exactly one cell of the word wherever it stands; else the Type place, and only if
    // the target is there ("middle": neither the first nor the last cell).
    OnlyCellFirst,
};

struct Blank {
    std::optional<std::size_t> index;
    // Set when the data is outside what the game expects (worth a log line): the rule found no slot or
    // one that does not hold the target, so the first cell that is the target was taken, if any.
    std::string problem;
};

// The empty slot of a round. Whatever the rule says, the slot handed back always holds the target, so
// a right drop can never spell another word.
Blank blankSlot(const Cells& cells, const std::string& target, const std::string& type, BlankRule rule);

// Seconds a slot grows in the spell-out: a group of two letters takes longer to say, a long one longer
// still. Three letters take the short time.
double growSeconds(std::string_view cellText);

// x of slot k of n in a row centred on baseX, by that slot's own width.
double rowX(double baseX, std::size_t k, std::size_t n, double width);

}  // namespace missing_letter
