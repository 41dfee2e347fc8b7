#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/random.h"
#include "runtime/display/geometry.h"

namespace rt {
class DisplayObject;
}

// The rules of a rhyme round that need no display, kept apart so they can be checked on their own.
namespace rhyming {

using Words = std::vector<std::string>;

// Rounds a game plays at most.
inline constexpr std::size_t kRounds = 3;

// The words of one rhyme group such as "Cat-Mat", lower-cased; empty parts are dropped.
Words splitGroup(std::string_view group);

// The entries of the word list a round can ask, in list order: those with two words or more. A group
// of one word has no right word to show and only supplies wrong words.
std::vector<std::size_t> askable(const std::vector<std::string>& groups);

// How many rounds the word list gives: three, or fewer when fewer groups can be asked.
std::size_t rounds(const std::vector<std::string>& groups);

struct Question {
    // The asked group's words, shuffled; the last is the prompt word, the others the right words.
    Words right;
    // The words of every other group that are not in the asked one, shuffled.
    Words wrong;
    std::string prompt() const { return right.empty() ? std::string() : right.back(); }
};

// The round that asks entry `asked` of `groups`. The wrong words are shuffled first, then the right
// ones, with the app's one random source.
Question question(const std::vector<std::string>& groups, std::size_t asked, rt::Random& random);

struct Card {
    std::string word;
    bool right = false;
    bool shown = false;
};

struct Deal {
    // One card a target, in the targets' (already shuffled) order.
    std::vector<Card> cards;
    // Right targets the round waits for.
    int totalRight = 0;
    // The target the tapping hand points at: the last one given a right word; -1 when none.
    int lastRight = -1;
    // What was outside the data's limits, one line each, for the log.
    std::vector<std::string> problems;
};

// Words onto `targets` targets: the first (group size - 1) take the right words, the rest the wrong
// words in order. A target left without a word is hidden; right words beyond the targets are not dealt,
// so the round still ends when every dealt right target has burst.
Deal deal(const Question& question, std::size_t targets);

// Whether a tapped word rhymes with the prompt: it is one of the asked group's words, in any case.
bool isRight(std::string_view shown, const Question& question);

// Where a word bubble of `field` must stand to lie on its blown twin `blown` (a child of `blownParent`),
// in `field`'s coordinates: through the stage, so nested moves and scales on either side count.
rt::Point follow(const rt::DisplayObject& blown, const rt::DisplayObject& blownParent,
                 const rt::DisplayObject& field);

}  // namespace rhyming
