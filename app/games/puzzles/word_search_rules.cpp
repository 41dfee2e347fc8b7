/*
 * Holds the rules of the word search as plain functions over numbers and strings, with no display
 * objects. Before play, playableWords() trims the list to what a grid can take and placeWords()
 * hides it, building on the cell walks of cellsFrom() and candidates(). During play, a drawn line
 * goes through angleOf(), stepForAngle() and readLine() to become text, which isNewWord() checks
 * against the lists. Randomness and the direction counter are passed in by the caller.
 */
#include "app/games/puzzles/word_search_rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "app/core/text.h"

namespace word_search {

// The side is never below the longest word, which placement relies on: 5 letters get 6, 8 letters
// fill a side of 8 exactly, and 9 letters get 10.
GridSize gridSize(std::size_t longest) {
    if (longest <= 3) return {5, 0.15};
    if (longest <= 5) return {6, 0.12};
    if (longest <= 8) return {8, 0.11};
    return {static_cast<int>(longest) + 1, 0.08};
}

FitOffsets fitOffsets(int side) {
    if (side == 6) return {0.008, 0.032};
    if (side == 10) return {0.005, 0.02};
    return {0.004, 0.02};
}

Step stepOf(int direction) {
    switch (direction) {
        case kRight:
            return {0, 1};
        case kDown:
            return {1, 0};
        case kDownRight:
            return {1, 1};
        // Down-left is 4, and any number not named above ends here as well.
        default:
            return {1, -1};
    }
}

int nextDirection(int direction) {
    // A counter starting at 0 goes to 1 at its first advance, so the placement begins with kRight.
    return direction == 4 ? 1 : direction + 1;
}

bool neighbours(int a, int b, int n) {
    if (a == b) return false;
    // Rows and columns are compared, not numbers: with side 8, cells 8 and 9 follow each other but
    // lie in columns 7 and 0, so they do not touch.
    return std::abs(rowOf(a, n) - rowOf(b, n)) <= 1 && std::abs(columnOf(a, n) - columnOf(b, n)) <= 1;
}

std::vector<int> cellsFrom(int start, Step step, std::size_t length, int n) {
    std::vector<int> cells;
    int r = rowOf(start, n), c = columnOf(start, n);
    for (std::size_t i = 0; i < length; ++i, r += step.dr, c += step.dc) {
        // All or nothing: from cell 7 on side 8, three letters to the right would need column 8,
        // so the cells gathered so far are thrown away.
        if (r < 0 || c < 0 || r >= n || c >= n) return {};
        cells.push_back(cellAt(r, c, n));
    }
    return cells;
}

std::vector<int> candidates(std::size_t length, int direction, int n) {
    std::vector<int> found;
    if (length == 0) return found;
    // For 3 letters to the right on side 5, the starts are columns 0 to 2 of every row, 15 in all.
    for (int cell = 1; cell <= n * n; ++cell)
        if (!cellsFrom(cell, stepOf(direction), length, n).empty()) found.push_back(cell);
    return found;
}

const std::string& fillerLetters() {
    static const std::string letters = "ABCDEFGHIJKLMOPQRSTUVWXYZ";
    return letters;
}

namespace {

std::size_t below(rt::Random& random, std::size_t count) {
    auto i = static_cast<std::size_t>(random.next() * static_cast<double>(count));
    // Guards against a product that reaches count itself. The count must not be 0, as count - 1
    // would wrap round.
    return std::min(i, count - 1);
}

// Resets letters, marks and records but leaves attempts, restarts and straight alone, so the limit
// on attempts spans all restarts. Filler letters are not marked as taken and may be overwritten.
void fillAfresh(Grid& g, rt::Random& random) {
    const auto cells = static_cast<std::size_t>(g.side * g.side);
    g.letters.assign(cells, ' ');
    for (auto& letter : g.letters) letter = fillerLetters()[below(random, fillerLetters().size())];
    g.taken.assign(cells, false);
    g.records.clear();
}

bool fits(const Grid& g, const std::vector<int>& cells, const std::string& word) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const auto at = static_cast<std::size_t>(cells[i] - 1);
        // Words may cross where they share a letter; only a taken cell with a different letter
        // rules the place out.
        if (g.taken[at] && g.letters[at] != word[i]) return false;
    }
    return true;
}

}  // namespace

Grid placeWords(const std::vector<std::string>& words, int n, rt::Random& random, int& direction) {
    Grid g;
    g.side = n;
    fillAfresh(g, random);
    std::size_t k = 0;
    int failed = 0;
    while (k < words.size()) {
        if (g.attempts >= kMostAttempts) {
            // The word in hand and all after it are given up; those already placed keep their
            // cells and records.
            g.dropped.assign(words.begin() + static_cast<std::ptrdiff_t>(k), words.end());
            break;
        }
        ++g.attempts;
        const std::string& word = words[k];
        if (!g.straight) direction = nextDirection(direction);
        const auto starts = candidates(word.size(), direction, n);
        std::vector<int> chosen;
        if (!starts.empty()) {
            const std::size_t first = below(random, starts.size());
            // Goes once round all the starts from a random one: with 5 starts and first at 3, the
            // order is 3, 4, 0, 1, 2. An attempt therefore fails only when the word fits nowhere
            // in this direction.
            for (std::size_t t = 0; t < starts.size() && chosen.empty(); ++t) {
                auto cells =
                    cellsFrom(starts[(first + t) % starts.size()], stepOf(direction), word.size(), n);
                if (fits(g, cells, word)) chosen = std::move(cells);
            }
        }
        if (!chosen.empty()) {
            for (std::size_t i = 0; i < chosen.size(); ++i) {
                const auto at = static_cast<std::size_t>(chosen[i] - 1);
                g.letters[at] = word[i];
                g.taken[at] = true;
            }
            g.records.push_back({chosen.front(), chosen.back()});
            ++k;
            failed = 0;
            continue;
        }
        // Before straight mode, 11 attempts take a word through each of the four directions at
        // least twice. In straight mode the direction is fixed, so a failing word fails again
        // until the eleventh attempt draws a new one.
        if (++failed < kAttemptsBeforeStraight) continue;
        g.straight = true;
        ++g.restarts;
        direction = random.next() < 0.5 ? kRight : kDown;
        // This wipes the records too, so k has to go back to 0 to keep record i with word i.
        fillAfresh(g, random);
        k = 0;
        failed = 0;
    }
    return g;
}

std::vector<std::string> playableWords(const std::vector<std::string>& words, std::size_t mostWords,
                                       std::vector<std::string>& problems) {
    std::vector<std::string> kept;
    for (const auto& raw : words) {
        const std::string word = text::upper(raw);
        if (word.empty()) {
            // The limit leaves room for a side one above the length: 14 letters give side 15,
            // while 15 letters are refused.
            problems.push_back("an empty word is left out");
        } else if (word.size() >= static_cast<std::size_t>(kMostSide)) {
            problems.push_back("\"" + raw + "\" is too long for the grid and is left out");
        } else if (std::find(kept.begin(), kept.end(), word) != kept.end()) {
            problems.push_back("\"" + raw + "\" is listed twice; the second is left out");
        } else {
            kept.push_back(std::move(word));
        }
    }
    // Fewer words may make a smaller grid, which may hold fewer words again.
    while (true) {
        std::size_t longest = 0;
        for (const auto& w : kept) longest = std::max(longest, w.size());
        // With no more words than rows, straight mode always has an untouched row or column for
        // the next word. Take 9 words, the last of 8 letters and the others of 4 or 5: side 8
        // keeps 8 words, the longest is then 5, side 6 keeps 6, and there it settles.
        const std::size_t most = std::min(mostWords, static_cast<std::size_t>(gridSize(longest).side));
        if (kept.size() <= most) break;
        for (std::size_t i = most; i < kept.size(); ++i)
            problems.push_back("\"" + kept[i] +
                               "\" is one word more than the grid and the panel hold; left out");
        kept.resize(most);
    }
    return kept;
}

double angleOf(double fromX, double fromY, double toX, double toY) {
    // With y growing downwards, 90 is straight down. A line straight up gives -90, which becomes
    // 270 below.
    double degrees = std::atan2(toY - fromY, toX - fromX) * 180 / std::numbers::pi;
    if (degrees < 0) degrees += 360;
    return degrees;
}

std::optional<Step> stepForAngle(double a) {
    auto within = [a](double low, double high) { return a > low && a < high; };
    if (a >= 0 && a < 2) return Step{0, 1};
    // On square cells at side 15, the nearest miss of a diagonal, 13 by 14 cells, has 42.88
    // degrees and stays outside; 14 by 15 cells would give 43.03 and pass for one.
    if (within(43, 47)) return Step{1, 1};
    if (within(88, 92)) return Step{1, 0};
    if (within(133, 137)) return Step{1, -1};
    if (within(178, 182)) return Step{0, -1};
    if (within(223, 227)) return Step{-1, -1};
    if (within(268, 272)) return Step{-1, 0};
    if (within(313, 317)) return Step{-1, 1};
    return std::nullopt;
}

std::optional<std::string> readLine(const std::string& letters, int n, int start, int end, Step step) {
    if (n <= 0 || letters.size() != static_cast<std::size_t>(n * n)) return std::nullopt;
    if (start < 1 || end < 1 || start > n * n || end > n * n) return std::nullopt;
    // A step of nothing would never leave its cell, and the walk below would not end.
    if (step.dr == 0 && step.dc == 0) return std::nullopt;
    std::string read;
    const int er = rowOf(end, n), ec = columnOf(end, n);
    // The start is read before any step. On side 5, from 1 to 13 by {1, 1} the walk reads cells 1,
    // 7 and 13; with 8 as the end it runs off the grid and gives nullopt.
    for (int r = rowOf(start, n), c = columnOf(start, n); r >= 0 && c >= 0 && r < n && c < n;
         r += step.dr, c += step.dc) {
        read += letters[static_cast<std::size_t>(cellAt(r, c, n) - 1)];
        if (r == er && c == ec) return read;
    }
    return std::nullopt;
}

bool isNewWord(const std::string& read, const std::vector<std::string>& words,
               const std::vector<std::string>& found) {
    return std::find(words.begin(), words.end(), read) != words.end() &&
           std::find(found.begin(), found.end(), read) == found.end();
}

std::uint32_t parseColor(std::string_view text) {
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        // std::from_chars does not accept the prefix, so it is cut off and the base set instead.
        text.remove_prefix(2);
        base = 16;
    }
    std::uint32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The whole text has to be a number: "12ab" gives 0, and so does a bare "0x", which is empty
    // by now.
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return 0;
    return value & 0xFFFFFF;
}

}  // namespace word_search
