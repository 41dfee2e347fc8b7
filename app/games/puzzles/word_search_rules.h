#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/random.h"

// The word search without its display: the grid's size, the hiding of the words, the lines the child
// may draw and what a line reads. Cells are numbered 1 to n * n row by row.
namespace word_search {

// The widest grid on which the angle bands still tell a row, a column and a diagonal apart.
inline constexpr int kMostSide = 15;
// Attempts of one word before the placement starts again in straight mode.
inline constexpr int kAttemptsBeforeStraight = 11;
// Attempts of the whole placement, whatever happens: a word that cannot be placed by then is dropped.
inline constexpr int kMostAttempts = 2000;

struct GridSize {
    int side = 0;
    double cellHeight = 0;  // of the stage height
};

// By the longest word's length.
GridSize gridSize(std::size_t longest);

// The grid offsets of the fit to the border: dx in stage heights, ky a fraction of the border's y.
struct FitOffsets {
    double dx = 0, ky = 0;
};
FitOffsets fitOffsets(int side);

// The placing directions, as the direction counter names them.
enum Direction { kRight = 1, kDown = 2, kDownRight = 3, kDownLeft = 4 };

struct Step {
    int dr = 0, dc = 0;
    bool operator==(const Step&) const = default;
};
Step stepOf(int direction);
// The counter after one advance: 4 becomes 1, anything else goes up by one.
int nextDirection(int direction);

inline int rowOf(int cell, int n) {
    return (cell - 1) / n;
}
inline int columnOf(int cell, int n) {
    return (cell - 1) % n;
}
inline int cellAt(int row, int column, int n) {
    return row * n + column + 1;
}

// Two different cells that touch along a side or at a corner; the last cell of a row and the first of
// the next do not.
bool neighbours(int a, int b, int n);
// The cells of a word of `length` letters from `start` by `step`; empty when one would lie outside.
std::vector<int> cellsFrom(int start, Step step, std::size_t length, int n);
// Every start cell, in number order, from which the whole word lies inside the grid.
std::vector<int> candidates(std::size_t length, int direction, int n);

// The 25 filler letters: A to Z without N.
const std::string& fillerLetters();

struct Record {
    int start = 0, end = 0;
};

struct Grid {
    int side = 0;
    std::string letters;          // letters[cell - 1]
    std::vector<bool> taken;      // taken[cell - 1]: a placed word holds it
    std::vector<Record> records;  // one per placed word, in list order
    bool straight = false;        // the placement ended in straight mode
    int restarts = 0;             // times straight mode started the placement again
    int attempts = 0;
    std::vector<std::string> dropped;  // words that could not be placed within kMostAttempts
};

// Hides `words` (upper case, non-empty, no longer than the side) in a grid of side n: each word in
// list order, the counter advanced before each attempt (unless in straight mode), a random candidate
// then the others in cyclic order; at the 11th failed attempt of one word, straight mode draws right
// or down and everything starts again. `direction` is the game's counter, kept across calls.
Grid placeWords(const std::vector<std::string>& words, int n, rt::Random& random, int& direction);

// The words a grid can take, upper-cased, in order: empty words, repeats, words longer than the largest
// grid and those past `mostWords` are left out, each with a line in `problems`.
std::vector<std::string> playableWords(const std::vector<std::string>& words, std::size_t mostWords,
                                       std::vector<std::string>& problems);

// The angle (degrees, y downwards, 0 to 360) of a line from one point to another.
double angleOf(double fromX, double fromY, double toX, double toY);
// The step a line's angle selects, by the open 2-degree bands; nullopt outside them.
std::optional<Step> stepForAngle(double degrees);

// The letters from `start` to `end` by `step`, both read; nullopt when `end` does not lie on that ray
// inside the grid (the walk goes by row and column, never across a row's end).
std::optional<std::string> readLine(const std::string& letters, int n, int start, int end, Step step);

// A read word is found when it is listed and not found yet.
bool isNewWord(const std::string& read, const std::vector<std::string>& words,
               const std::vector<std::string>& found);

// A colour as the bundle writes it after "color": hexadecimal with "0x", else decimal; anything else 0.
std::uint32_t parseColor(std::string_view text);

}  // namespace word_search
