/*
 * Holds the logic of a word-connect puzzle as plain functions on strings and indices.
 * playableWords() picks the words and tileLetters() spreads one over the tiles; Path then gathers
 * touched tile indices, and its formed() text is judged by onMove() or onRelease().
 */
#include "app/games/puzzles/connect_rules.h"

#include <algorithm>

#include "app/core/text.h"

namespace word_connect {

double slotX(double baseX, std::size_t j, std::size_t m, double width) {
    // Converted to double before subtracting, since unsigned values would wrap left of the centre.
    // Four slots of width 50 around 200 stand at 125, 175, 225 and 275.
    return baseX + (static_cast<double>(j) - (static_cast<double>(m) - 1) / 2) * width;
}

std::vector<std::string> playableWords(const std::vector<std::string>& words, std::size_t slots,
                                       std::size_t tiles, std::vector<std::string>& problems) {
    std::vector<std::string> kept;
    for (const auto& raw : words) {
        // Words after the third kept one are neither checked nor reported.
        if (kept.size() == kWords) break;
        const std::string word = text::upper(raw);
        if (word.empty())
            problems.push_back("an empty word is left out");
        else if (word.size() > slots)
            problems.push_back("\"" + raw + "\" has more letters than the " + std::to_string(slots) +
                               " slots; left out");
        else if (word.size() > tiles)
            problems.push_back("\"" + raw + "\" has more letters than the " + std::to_string(tiles) +
                               " tiles; left out");
        else
            kept.push_back(std::move(word));
    }
    if (kept.size() < kWords)
        problems.push_back("only " + std::to_string(kept.size()) + " of the " + std::to_string(kWords) +
                           " words can be played");
    return kept;
}

std::vector<std::string> tileLetters(const std::string& word, std::size_t tiles,
                                     const std::vector<std::string>& filler) {
    std::vector<std::string> letters(tiles, kBlank);
    for (std::size_t i = 0; i < tiles; ++i) {
        if (i < word.size()) {
            letters[i] = std::string(1, word[i]);
        } else if (word.size() != 4 && i < filler.size()) {
            // Filler is taken by tile index: "CAT" on five tiles uses entries 3 and 4.
            letters[i] = text::upper(filler[i]);
        }
    }
    return letters;
}

void Path::touch(const std::vector<std::size_t>& tiles) {
    for (std::size_t t : tiles) {
        // Going back over a tile moves last_ but adds no second letter.
        if (std::find(tiles_.begin(), tiles_.end(), t) == tiles_.end()) tiles_.push_back(t);
        last_ = t;
    }
}

void Path::clear() {
    tiles_.clear();
    last_ = 0;
}

std::string Path::formed(const std::vector<std::string>& letters) const {
    std::string word;
    for (std::size_t t : tiles_)
        if (t < letters.size() && letters[t] != kBlank) word += letters[t];
    return word;
}

Verdict onMove(const std::string& formed, const std::string& word) {
    if (formed == word) return Verdict::Right;
    // For "CAT", "CA" is still going and "COT" is wrong.
    if (formed.size() == word.size()) return Verdict::Wrong;
    return Verdict::Going;
}

Verdict onRelease(const std::string& formed, const std::string& word) {
    return formed == word ? Verdict::Right : Verdict::Wrong;
}

}  // namespace word_connect
