/*
 * Decides which slot of a word is left empty and computes spell-out times and row positions from
 * plain values alone. blankSlot asks byRule for a place and checks that the target stands there.
 * If not, it falls back to the first matching cell, or to none, and returns a problem text.
 */
#include "app/games/missing_letter/missing_letter_rules.h"

#include <algorithm>

namespace missing_letter {

namespace {

std::optional<std::size_t> byRule(const Cells& cells, const std::string& target, const std::string& type,
                                  BlankRule rule) {
    const std::size_t n = cells.size();
    if (n == 0) return std::nullopt;
    auto holds = [&](std::size_t k) { return cells[k] == target; };
    if (rule == BlankRule::OnlyCellFirst) {
        // With b, o, b and target b the count is 2, so the type decides: "begin" gives 0, "end"
        // gives 2 and "middle" gives nothing.
        if (std::count(cells.begin(), cells.end(), target) == 1)
            return static_cast<std::size_t>(std::find(cells.begin(), cells.end(), target) - cells.begin());
        if (type == "begin") return holds(0) ? std::optional<std::size_t>(0) : std::nullopt;
        if (type == "end") return holds(n - 1) ? std::optional<std::size_t>(n - 1) : std::nullopt;
        if (type == "middle")
            for (std::size_t k = 1; k + 1 < n; ++k)
                if (holds(k)) return k;
        return std::nullopt;
    }
    // The first and last places are returned unchecked; blankSlot compares them with the target.
    if (type == "begin") return 0;
    if (type == "end") return n - 1;
    if (type == "middle")
        for (std::size_t k = 0; k < n; ++k)
            if (holds(k)) return k;
    return std::nullopt;
}

}  // namespace

Blank blankSlot(const Cells& cells, const std::string& target, const std::string& type, BlankRule rule) {
    Blank blank;
    blank.index = byRule(cells, target, type, rule);
    if (blank.index && cells[*blank.index] == target) return blank;

    std::string word;
    for (const auto& c : cells) word += c;
    blank.problem = "\"" + word + "\" has no cell \"" + target + "\" at its \"" + type + "\" place";
    blank.index.reset();
    auto it = std::find(cells.begin(), cells.end(), target);
    if (it != cells.end()) {
        blank.index = static_cast<std::size_t>(it - cells.begin());
        blank.problem += "; the cell where it stands is blanked";
    } else {
        blank.problem += "; no slot can be blanked";
    }
    return blank;
}

double growSeconds(std::string_view cellText) {
    // Lengths are in bytes, so a single letter stored as two bytes also gets 1.3 seconds.
    if (cellText.size() == 2) return 1.3;
    if (cellText.size() > 3) return 1.8;
    return 0.5;
}

double rowX(double baseX, std::size_t k, std::size_t n, double width) {
    // For baseX 400, four slots of width 100 stand at 250, 350, 450 and 550.
    return baseX + (static_cast<double>(k) - (static_cast<double>(n) - 1) / 2) * width;
}

}  // namespace missing_letter
