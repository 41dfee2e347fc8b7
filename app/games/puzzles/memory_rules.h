#pragma once

#include <string>
#include <vector>

// The memory cards without their display: the entry's pairs and the judgement of two turned cards.
namespace memory_cards {

inline constexpr std::size_t kPairs = 3;

struct Pair {
    std::string first, second;
};

// The entry's pairs, upper-cased and trimmed, at most kPairs: an entry without exactly one "-", with an
// empty half, or with a word already on another card is left out, with a line in `problems`.
std::vector<Pair> parsePairs(const std::vector<std::string>& entries, std::vector<std::string>& problems);

// The six words, in pair order (the game shuffles them).
std::vector<std::string> cardWords(const std::vector<Pair>& pairs);

// Right only when the two words are the two halves of one pair, in either order.
bool isPair(const std::vector<Pair>& pairs, const std::string& a, const std::string& b);

}  // namespace memory_cards
