/*
 * Turns words, cells and type names into slot numbers, letter places and answer choices. The free
 * functions keep no state, and those that look up places or slots answer input they have no rule
 * for with an empty result or nullopt. HookMotion is the one piece with state: setRest() gives it
 * a home, release() measures the offset, and step() then runs once a frame until it returns true.
 */
#include "app/games/letter_sound/letter_sound_rules.h"

#include <algorithm>
#include <cmath>

#include "app/core/text.h"

namespace letter_sound {

// "boxAns" stands at the index crateBlank() gives for the same type, so the two tables must change
// together.
std::optional<std::array<const char*, 3>> crateNames(std::string_view type) {
    using Names = std::array<const char*, 3>;
    if (type == "begin") return Names{"boxAns", "right1", "right2"};
    if (type == "middle") return Names{"left1", "boxAns", "right1"};
    if (type == "end") return Names{"left1", "left2", "boxAns"};
    return std::nullopt;
}

std::optional<std::size_t> crateBlank(std::string_view type) {
    if (type == "begin") return 0;
    if (type == "middle") return 1;
    if (type == "end") return 2;
    return std::nullopt;
}

// An empty result means the round can be played: the cells "sh", "i", "p" pass for the target "sh"
// at "begin", since cell 0 is "sh".
std::string crateProblem(const Cells& cells, const std::string& target, std::string_view type) {
    std::string word;
    for (const auto& c : cells) word += c;
    const auto blank = crateBlank(type);
    if (!blank) return "the Type \"" + std::string(type) + "\" has no crates";
    // The count is checked before the lookup below, which may read index 2.
    if (cells.size() != 3)
        return "\"" + word + "\" has " + std::to_string(cells.size()) + " cells for \"" + target +
               "\", the crates need three";
    if (cells[*blank] != target)
        return "\"" + word + "\" has no cell \"" + target + "\" at its \"" + std::string(type) + "\" place";
    return {};
}

// Counts bytes: "a" gives 0.5, "ai" 1.3, "igh" 0.5 and "eigh" 1.8; an empty text also gets 0.5.
double growSeconds(std::string_view cellText) {
    if (cellText.size() == 2) return 1.3;
    if (cellText.size() > 3) return 1.8;
    return 0.5;
}

// With 8 slots and 5 letters three slots go, from the end, the start and the end again, which
// leaves 1 to 5.
std::vector<std::size_t> trimSlots(std::size_t slotCount, std::size_t letters) {
    std::vector<std::size_t> kept;
    // Must come before the subtraction below, which would wrap round for unsigned numbers.
    if (letters > slotCount) return kept;
    std::size_t first = 0, last = slotCount;  // [first, last)
    bool fromEnd = true;
    for (std::size_t f = slotCount - letters; f > 0; --f, fromEnd = !fromEnd) {
        if (fromEnd)
            --last;
        else
            ++first;
    }
    for (std::size_t i = first; i < last; ++i) kept.push_back(i);
    return kept;
}

std::vector<std::size_t> fishBlank(const std::string& word, const Cells& cells, const std::string& target,
                                   std::string_view type) {
    std::vector<std::size_t> blank;
    if (target.empty() || word.empty()) return blank;
    if (target.size() == 1) {
        const char t = target[0];
        // A single occurrence needs no type. In "dad" the "d" occurs twice, so "end" picks place 2
        // and "begin" place 0.
        if (std::count(word.begin(), word.end(), t) == 1) {
            blank.push_back(word.find(t));
        } else if (type == "begin") {
            if (word.front() == t) blank.push_back(0);
        } else if (type == "end") {
            if (word.back() == t) blank.push_back(word.size() - 1);
        } else if (type == "middle") {
            if (auto at = word.find(t); at != std::string::npos) blank.push_back(at);
        }
        return blank;
    }
    // Only the target is a cell of several letters, so its cell's place is its first letter's place.
    const auto cell = std::find(cells.begin(), cells.end(), target);
    if (cell == cells.end()) return blank;
    const auto p = static_cast<std::size_t>(cell - cells.begin());
    // "rain" with the cells "r", "ai", "n" gives p = 1; the word spells "ai" there, so places 1
    // and 2 are blanked.
    if (word.compare(p, target.size(), target) != 0) return blank;
    for (std::size_t i = 0; i < target.size(); ++i) blank.push_back(p + i);
    return blank;
}

void HookMotion::setRest(double atX, double atY) {
    restX = x = atX;
    restY = y = atY;
    retracting = false;
}

bool HookMotion::release(double atX, double atY, double stageHeight) {
    x = atX;
    y = atY;
    // The offset is stored even when the hook snaps home, so that the next step() can report the
    // arrival.
    dx = restX - x;
    dy = restY - y;
    hasOffset = true;
    // 5% of the offset below 0.005 H, that is closer than 0.1 H; exactly 0.1 H still retracts.
    if (std::hypot(dx, dy) < 0.1 * stageHeight * (1 - 1e-9)) {
        x = restX;
        y = restY;
        retracting = false;
        return true;
    }
    retracting = true;
    return false;
}

// After n steps 1 - 0.05 n of the offset is left: 5% after 19 and nothing after 20, which is below
// the 2% limit of atRest(). Once a release has happened this returns true on every frame spent at
// rest, so the caller needs its own flag to react once.
bool HookMotion::step() {
    if (!hasOffset) return false;
    if (retracting) {
        x += 0.05 * dx;
        y += 0.05 * dy;
    }
    if (!atRest()) return false;
    x = restX;
    y = restY;
    retracting = false;
    return true;
}

bool HookMotion::atRest() const {
    const double away = std::hypot(x - restX, y - restY);
    // A hook released exactly at rest has no offset to measure by: it is home.
    return away < 0.02 * std::hypot(dx, dy) || away <= 1e-9;
}

// Each row is a run of neighbouring slots as long as the word. Three, five and seven letters
// centre on slot 4, two and four between 3 and 4, six and eight between 4 and 5.
std::vector<int> vowelRow(std::size_t length) {
    switch (length) {
        case 2:
            return {3, 4};
        case 3:
            return {3, 4, 5};
        case 4:
            return {2, 3, 4, 5};
        case 5:
            return {2, 3, 4, 5, 6};
        case 6:
            return {2, 3, 4, 5, 6, 7};
        case 7:
            return {1, 2, 3, 4, 5, 6, 7};
        case 8:
            return {1, 2, 3, 4, 5, 6, 7, 8};
        default:
            return {};
    }
}

std::vector<std::size_t> vowelBlank(const std::string& word, const std::string& grapheme) {
    // The letters compared, by offset from the place tried.
    std::vector<std::pair<std::size_t, char>> parts;
    // For "a_e" in "cake" the parts are "a" at offset 0 and "e" at offset 2; they first fit at
    // place 1, so places 1 and 3 are returned.
    if (grapheme.size() == 3 && grapheme[1] == '_') {
        parts = {{0, grapheme[0]}, {2, grapheme[2]}};
    } else if (!grapheme.empty() && grapheme.size() <= 3 && grapheme.find('_') == std::string::npos) {
        for (std::size_t i = 0; i < grapheme.size(); ++i) parts.emplace_back(i, grapheme[i]);
    } else {
        return {};
    }
    // Both branches above leave at least one part, so back() is valid here.
    const std::size_t reach = parts.back().first;
    // Written as a sum because word.size() - reach would wrap round for a word shorter than the
    // grapheme.
    for (std::size_t i = 0; i + reach < word.size(); ++i) {
        const bool here = std::all_of(parts.begin(), parts.end(),
                                      [&](const auto& part) { return word[i + part.first] == part.second; });
        if (!here) continue;
        std::vector<std::size_t> blank;
        for (const auto& part : parts) blank.push_back(i + part.first);
        return blank;
    }
    return {};
}

// With two distractors, "ai" and the list "AI", "ay", "ay", "a_e", the first and third are skipped
// and the result is "ay", "a_e", "ai". A short list gives fewer choices, but the grapheme is still
// added last.
std::vector<std::string> vowelChoices(const std::vector<std::string>& sameSound, std::size_t distractors,
                                      const std::string& grapheme) {
    std::vector<std::string> choices;
    for (const auto& s : sameSound) {
        if (choices.size() >= distractors) break;
        auto choice = text::lower(s);
        if (choice == grapheme || std::find(choices.begin(), choices.end(), choice) != choices.end())
            continue;
        choices.push_back(std::move(choice));
    }
    choices.push_back(grapheme);
    return choices;
}

std::vector<int> fruitKinds() {
    return {1, 2, 3, 5, 6, 7, 8, 9};
}

}  // namespace letter_sound
