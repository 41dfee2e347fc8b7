/*
 * Turns "word-word" entries into the pairs of the memory game and judges two turned words against
 * them. parsePairs drops bad entries with a message and keeps the rest, so callers can get fewer
 * than kPairs pairs, or none. No word occurs twice in its result, which lets isPair compare words
 * alone, without card positions.
 */
#include "app/games/puzzles/memory_rules.h"

#include <algorithm>

#include "app/core/text.h"

namespace memory_cards {

namespace {

std::string trimmedUpper(std::string_view s) {
    return text::upper(text::trim(s));
}

}  // namespace

std::vector<Pair> parsePairs(const std::vector<std::string>& entries, std::vector<std::string>& problems) {
    std::vector<Pair> pairs;
    std::vector<std::string> seen;
    for (const auto& entry : entries) {
        const auto dash = entry.find('-');
        // Exactly one dash is accepted: "cat-hat" splits at index 3 into CAT and HAT, while "cat"
        // and "a-b-c" are both refused.
        if (dash == std::string::npos || entry.find('-', dash + 1) != std::string::npos) {
            problems.push_back("\"" + entry + "\" is not two words joined by \"-\"; left out");
            continue;
        }
        Pair pair{trimmedUpper(entry.substr(0, dash)), trimmedUpper(entry.substr(dash + 1))};
        if (pair.first.empty() || pair.second.empty()) {
            problems.push_back("\"" + entry + "\" has an empty half; left out");
            continue;
        }
        auto onCard = [&](const std::string& w) {
            return std::find(seen.begin(), seen.end(), w) != seen.end();
        };
        // The halves are already trimmed and upper-cased here, so "Cat" and " cat" count as the
        // same word.
        if (pair.first == pair.second || onCard(pair.first) || onCard(pair.second)) {
            problems.push_back("\"" + entry + "\" repeats a word of another card; left out");
            continue;
        }
        if (pairs.size() == kPairs) {
            problems.push_back("\"" + entry + "\" is one pair more than the six cards; left out");
            continue;
        }
        // Words are recorded only once their pair is accepted, so a refused entry does not block
        // its words for later ones.
        seen.push_back(pair.first);
        seen.push_back(pair.second);
        pairs.push_back(std::move(pair));
    }
    if (pairs.size() != kPairs)
        problems.push_back("the entry gives " + std::to_string(pairs.size()) + " pairs, not " +
                           std::to_string(kPairs));
    return pairs;
}

std::vector<std::string> cardWords(const std::vector<Pair>& pairs) {
    std::vector<std::string> words;
    for (const auto& p : pairs) {
        words.push_back(p.first);
        words.push_back(p.second);
    }
    return words;
}

bool isPair(const std::vector<Pair>& pairs, const std::string& a, const std::string& b) {
    return std::any_of(pairs.begin(), pairs.end(), [&](const Pair& p) {
        return (p.first == a && p.second == b) || (p.first == b && p.second == a);
    });
}

}  // namespace memory_cards
