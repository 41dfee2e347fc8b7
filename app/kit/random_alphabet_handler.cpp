/*
 * Builds the wrong choices for a round in two stages. The target's length and case first pick a
 * base list of capitals, small letters or letter pairs, and the target is taken out of it. A vowel
 * game then swaps that list for the target's same-sound group, provided the target is a vowel
 * team; otherwise the base list stays. The result is shuffled last, so the order of the tables
 * never shows.
 */
#include "app/kit/random_alphabet_handler.h"

#include <algorithm>

#include "app/core/utilities.h"

namespace {

std::vector<std::string> alphabet(char first) {
    std::vector<std::string> letters;
    letters.reserve(26);
    for (char c = first; c < first + 26; ++c) letters.emplace_back(1, c);
    return letters;
}

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

void removeAll(std::vector<std::string>& list, const std::string& item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

std::vector<std::string> capitalLetters() {
    return alphabet('A');
}

std::vector<std::string> smallLetters() {
    return alphabet('a');
}

std::vector<std::string> letterPairs() {
    std::vector<std::string> pairs;
    pairs.reserve(13);
    // Steps by two, so the pairs do not overlap: "ab", "cd" and so on up to "yz", 13 in all. A
    // target such as "bc" is not among them, and then nothing is removed.
    for (char c = 'a'; c < 'z'; c += 2) pairs.push_back(std::string{c, static_cast<char>(c + 1)});
    return pairs;
}

const std::vector<std::string>& vowelTeams() {
    // "y", "ow" and "ea" stand twice: the list follows the sounds, not the spellings.
    static const std::vector<std::string> teams = {"a_e", "ai",  "ay",  "ie", "igh", "y",  "i_e", "o",   "ow",
                                                   "oa",  "oe",  "o_e", "e",  "ee",  "ea", "y",   "e_e", "ue",
                                                   "ew",  "u_e", "oi",  "oy", "aw",  "ow", "oo",  "ea"};
    return teams;
}

const std::vector<std::vector<std::string>>& sameSoundGroups() {
    // Searched in this order: for a spelling in several groups the first one decides.
    static const std::vector<std::vector<std::string>> groups = {
        {"ea", "ai", "ay"},
        {"ie", "igh", "y"},
        {"o", "ow", "oa", "oe"},
        {"e", "ee", "ea", "y"},
        {"ue", "ew", "ea"},
        {"oi", "oy", "aw", "ow", "oo", "ea"},
        {"u_e", "i_e", "a_e", "e_e", "o_e"},
    };
    return groups;
}

}  // namespace

std::vector<std::string> RandomAlphabetHandler::getRandomAlphabet(const std::string& LetterMain,
                                                                  std::string_view gameType) {
    std::vector<std::string> list;
    if (LetterMain.size() >= 2) {
        list = letterPairs();
    } else {
        auto capitals = capitalLetters();
        // A target that is no capital letter, the empty one included, gets small letters: "B"
        // leaves 25 capitals, "" all 26 small letters.
        list = contains(capitals, LetterMain) ? std::move(capitals) : smallLetters();
    }
    removeAll(list, LetterMain);

    if (gameType == kVowels) {
        if (contains(vowelTeams(), LetterMain)) {
            for (const auto& group : sameSoundGroups()) {
                if (!contains(group, LetterMain)) continue;
                // A copy, so that removing the target leaves the shared table whole. "ea" stands
                // in four groups; the first one gives "ai" and "ay".
                list = group;
                removeAll(list, LetterMain);
                break;
            }
        } else {
            // The round still plays, but with letters instead of spellings of its sound: worth a look.
            log_.write("Vowel-team distractors: \"" + LetterMain +
                       "\" has no same-sound group; plain letters are given");
        }
    }

    Utilities::ShuffleArray(random_, list);
    return list;
}
