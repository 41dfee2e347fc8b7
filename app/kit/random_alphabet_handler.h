#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/log.h"
#include "runtime/core/random.h"

// Distractors for a round's target: other letters, other letter pairs, or, for the vowel-team games,
// other spellings of the same vowel sound. One per app context; it keeps no state between calls.
class RandomAlphabetHandler {
  public:
    // The game type that switches on the same-sound groups.
    static constexpr std::string_view kVowels = "vowels";

    RandomAlphabetHandler(rt::Random& random, rt::Log& log) : random_(random), log_(log) {}

    // A fresh, shuffled list on every call. Comparisons are exact, with case: callers pass the target in
    // the case they want.
    std::vector<std::string> getRandomAlphabet(const std::string& LetterMain, std::string_view gameType = {});

  private:
    rt::Random& random_;
    rt::Log& log_;
};
