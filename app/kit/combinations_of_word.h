#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The left rotations of a word, which the correct-spelling and sight-word games show as wrong
// spellings. Not shared: getInstance() hands out a fresh object each time.
class combinationsOfWord {
  public:
    static combinationsOfWord getInstance() { return combinationsOfWord{}; }

    // A word of n letters gives its rotations by 1, 2, ..., n letters, the word itself last; a two-letter
    // word is padded to three entries so the games always have two wrong spellings to show.
    std::vector<std::string> process(const std::string& word);

  private:
    std::vector<std::string> list_;
    std::size_t step_ = 0;
};
