/*
 * Makes the word, gem and bear choices of the sight-word games from the arguments alone, with
 * chance coming in through the passed random source. Only PopSchedule carries state of its own
 * from call to call.
 */
#include "app/games/sight_words/sight_words_rules.h"

#include <algorithm>

#include "app/core/text.h"
#include "app/core/utilities.h"
#include "app/kit/combinations_of_word.h"

namespace sight_words {

std::vector<std::string> decoysWithout(const std::vector<std::string>& list, const std::string& word) {
    // Both are shown and compared lower-cased, so "Me" must not leave "me" to be dealt against itself.
    const std::string practised = text::lower(word);
    std::vector<std::string> out;
    for (const auto& d : list)
        if (text::lower(d) != practised) out.push_back(d);
    return out;
}

// The length is size(), so "apple" (5) gives frame 1 and "little" (6) gives frame 2.
int textBoxFrame(const std::string& word) {
    return word.size() >= 6 ? 2 : 1;
}

// Lifts the fruit by two thirds of its height: basket y 300 and height 90 give y 240.
Point basketSnap(double basketX, double basketY, double fruitHeight) {
    return {basketX, basketY - fruitHeight / 1.5};
}

int gemKind(int round) {
    // The kinds 1..4 are taken off from the end, one a round; the first kind is never reached.
    return std::max(1, 4 - round);
}

std::vector<std::string> dealGemWords(std::array<std::string, 2> chestWords, std::size_t gems,
                                      rt::Random& random) {
    std::vector<std::string> out;
    std::vector<std::string> pair(chestWords.begin(), chestWords.end());
    std::size_t j = 0;
    for (std::size_t g = 0; g < gems; ++g) {
        out.push_back(pair[j]);
        // A new order is drawn after each full pair, so the two words' counts differ by at most
        // one: five gems split 3 to 2.
        if (++j == 2) {
            j = 0;
            Utilities::ShuffleArray(random, pair);
        }
    }
    return out;
}

ChestDrop judgeChestDrop(const std::array<bool, 2>& hits, const std::string& text,
                         const std::array<std::string, 2>& labels) {
    for (std::size_t i = 0; i < 2; ++i)
        if (hits[i]) return {i, text == labels[i]};
    return {};
}

std::vector<std::string> whackDecoys(const std::string& word, std::size_t bears) {
    auto list = combinationsOfWord::getInstance().process(word);
    if (auto it = std::find(list.begin(), list.end(), word); it != list.end()) list.erase(it);
    if (list.empty()) list.push_back(word);
    // Three decoys a, b, c for five bears become a, b, c, a, b.
    for (std::size_t i = 0; i < bears && list.size() != bears; ++i) list.push_back(list[i]);
    return list;
}

std::size_t PopSchedule::next(std::size_t inPlay, rt::Random& random) {
    if (counter_ < 3) {
        ++counter_;
        // Below two in play there is no place after the first to draw from, so 0 is returned, yet
        // the call still counts as one of the three.
        if (inPlay < 2) return 0;
        return static_cast<std::size_t>(Utilities::randomRange(random, 1, static_cast<int>(inPlay) - 1));
    }
    counter_ = 0;
    return 0;
}

}  // namespace sight_words
