#pragma once

#include <string>
#include <vector>

#include "runtime/core/log.h"

// Cuts a word into letter cells, keeping the practised letter group together as one cell.
// One per app context; each call builds a new list.
class ConvertWordsIntoLetters {
  public:
    explicit ConvertWordsIntoLetters(rt::Log& log) : log_(log) {}

    // mainLetter is the entry's target, position its place in the word: "begin", "middle" or "end".
    // A one-letter target gives one cell per letter whatever the position; an empty target, or a group
    // with any other position, gives no cells.
    std::vector<std::string> getLettersArray(const std::string& mainLetter, const std::string& word,
                                             const std::string& position);

  private:
    rt::Log& log_;
};
