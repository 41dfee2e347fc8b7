#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The word connect without its display: the slot row, the letters of the tiles and the path.
namespace word_connect {

inline constexpr std::size_t kWords = 3;
// The filler list holds the 26 letters, one for each tile at most.
inline constexpr std::size_t kMostTiles = 26;
inline constexpr const char* kBlank = " ";

// x of slot j of m in a row centred on baseX, by a slot's own width.
double slotX(double baseX, std::size_t j, std::size_t m, double width);

// The words to play, upper-cased, in the entry's order, at most kWords: empty words and words longer
// than the slots or the tiles are left out, each with a line in `problems`.
std::vector<std::string> playableWords(const std::vector<std::string>& words, std::size_t slots,
                                       std::size_t tiles, std::vector<std::string>& problems);

// The letters of the tiles, in the tiles' shuffled order: a four-letter word on the first four and the
// rest blank; any other word on the first tiles and filler letters (upper-cased, entry i for tile i)
// after it.
std::vector<std::string> tileLetters(const std::string& word, std::size_t tiles,
                                     const std::vector<std::string>& filler);

enum class Verdict { Going, Right, Wrong };

// The path of one drawing: tiles by their index in the tile list, in the order they joined.
class Path {
  public:
    // The tiles the follower touches now, in tile-list order: each joins unless it is in already, and
    // becomes the last tile touched either way.
    void touch(const std::vector<std::size_t>& tiles);
    void clear();

    const std::vector<std::size_t>& tiles() const { return tiles_; }
    bool empty() const { return tiles_.empty(); }
    // The last tile touched (the start of the rubber band); only meaningful when not empty().
    std::size_t last() const { return last_; }
    // The letters of the path in order; a blank tile adds none.
    std::string formed(const std::vector<std::string>& letters) const;

  private:
    std::vector<std::size_t> tiles_;
    std::size_t last_ = 0;
};

// On a move: right when the path spells the word, wrong when it has the word's length otherwise.
Verdict onMove(const std::string& formed, const std::string& word);
// On the release, everything but the word is wrong.
Verdict onRelease(const std::string& formed, const std::string& word);

}  // namespace word_connect
