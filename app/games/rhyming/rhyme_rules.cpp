/*
 * Turns the word list into a round's question and cards, without touching any display state except
 * to read positions in follow(). askable() picks the groups, question() splits one into right
 * words and gathers the others as wrong words, deal() lays both onto numbered targets, and
 * isRight() judges a tapped word. They share the convention that the last entry of Question::right
 * is the prompt.
 */
#include "app/games/rhyming/rhyme_rules.h"

#include <algorithm>

#include "app/core/text.h"
#include "app/core/utilities.h"
#include "runtime/display/display_object.h"

namespace rhyming {

Words splitGroup(std::string_view group) {
    Words words;
    std::size_t from = 0;
    while (from <= group.size()) {
        // Without a further dash, find() gives npos and min() cuts it to the length. "Cat-Mat"
        // yields 0 to 3, then 4 to 7; from becomes 8 and the loop ends.
        const std::size_t dash = std::min(group.find('-', from), group.size());
        if (dash > from) words.push_back(text::lower(group.substr(from, dash - from)));
        from = dash + 1;
    }
    return words;
}

std::vector<std::size_t> askable(const std::vector<std::string>& groups) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < groups.size(); ++i)
        if (splitGroup(groups[i]).size() >= 2) out.push_back(i);
    return out;
}

std::size_t rounds(const std::vector<std::string>& groups) {
    return std::min(kRounds, askable(groups).size());
}

Question question(const std::vector<std::string>& groups, std::size_t asked, rt::Random& random) {
    Question q;
    // An index beyond the list leaves right empty, so prompt() is empty and deal() reports the
    // lack of right words.
    if (asked < groups.size()) q.right = splitGroup(groups[asked]);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (i == asked) continue;
        // A word of the asked group met again elsewhere is right wherever it stands: dealt as a wrong
        // word it would show the prompt or burst without being counted.
        for (auto& w : splitGroup(groups[i]))
            if (std::find(q.right.begin(), q.right.end(), w) == q.right.end())
                q.wrong.push_back(std::move(w));
    }
    Utilities::ShuffleArray(random, q.wrong);
    // This shuffle also chooses the prompt, as whichever word lands last.
    Utilities::ShuffleArray(random, q.right);
    return q;
}

Deal deal(const Question& question, std::size_t targets) {
    Deal d;
    d.cards.resize(targets);
    if (targets == 0) d.problems.push_back("there are no word targets");
    // The prompt at the back is left out: a group of three words gives two right cards.
    const std::size_t rightWords = question.right.empty() ? 0 : question.right.size() - 1;
    if (rightWords == 0) d.problems.push_back("the asked group has no right word besides the prompt");
    if (rightWords > targets)
        d.problems.push_back(std::to_string(rightWords) + " right words but only " + std::to_string(targets) +
                             " targets; the round ends when those have burst");
    std::size_t hidden = 0;
    for (std::size_t i = 0; i < targets; ++i) {
        Card& card = d.cards[i];
        if (i < rightWords) {
            card = {question.right[i], true, true};
            ++d.totalRight;
            d.lastRight = static_cast<int>(i);
        } else if (i < question.wrong.size()) {
            // Indexed by target, not counted from zero: with two right words and five targets,
            // targets 2 to 4 take wrong[2] to wrong[4].
            card = {question.wrong[i], false, true};
        } else {
            ++hidden;
        }
    }
    if (hidden)
        d.problems.push_back(std::to_string(targets) + " targets but " +
                             std::to_string(question.wrong.size()) + " wrong words; " +
                             std::to_string(hidden) + " target(s) hidden");
    return d;
}

bool isRight(std::string_view shown, const Question& question) {
    const std::string word = text::lower(shown);
    return std::find(question.right.begin(), question.right.end(), word) != question.right.end();
}

rt::Point follow(const rt::DisplayObject& blown, const rt::DisplayObject& blownParent,
                 const rt::DisplayObject& field) {
    // x and y of the blown clip are in its parent's coordinates, so the conversion starts from the
    // parent.
    return field.globalToLocal(blownParent.localToGlobal({blown.x(), blown.y()}));
}

}  // namespace rhyming
