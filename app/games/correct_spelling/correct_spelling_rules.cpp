#include "app/games/correct_spelling/correct_spelling_rules.h"

#include <algorithm>
#include <map>
#include <numeric>

#include "app/core/bundle_children.h"
#include "app/core/text.h"
#include "app/core/utilities.h"
#include "app/kit/combinations_of_word.h"

namespace correct_spelling {

std::vector<std::string> spellings(const std::string& word, rt::Random& random) {
    auto list = combinationsOfWord::getInstance().process(word);
    Utilities::ShuffleArray(random, list);
    return list;
}

Placement place(const std::vector<std::string>& spellings, std::size_t clips, const std::string& word,
                rt::Random& random) {
    Placement p;
    const std::string target = text::lower(word);
    p.order.resize(clips);
    std::iota(p.order.begin(), p.order.end(), std::size_t{0});
    const std::size_t shown = std::min(clips, spellings.size());
    for (std::size_t k = 0; k < shown; ++k) {
        p.texts.push_back(text::lower(spellings[k]));
        if (p.texts.back() == target) p.right = k;
    }
    if (p.right || clips == 0 || target.empty()) return p;

    p.reordered = true;
    if (shown < clips) {
        // Only a list without the word leaves clips over; the next of them shows it.
        p.texts.push_back(target);
        p.right = shown;
        return p;
    }
    // Every clip shows a spelling, so each keeps its own and only the new first one changes.
    Utilities::ShuffleArray(random, p.order);
    std::vector<std::string> texts(shown);
    for (std::size_t k = 0; k < shown; ++k) texts[k] = p.texts[p.order[k]];
    texts[0] = target;
    p.texts = std::move(texts);
    p.right = 0;
    return p;
}

std::string shotLabel(const std::string& boxName) {
    if (boxName == "p0") return "left";
    if (boxName == "p2") return "right";
    return "shoot";
}

int launchFrame(const std::string& shotLabel) {
    return shotLabel == "shoot" ? 17 : 27;
}

int textBoxFrame(const std::string& text) {
    return text.size() < 3 ? 1 : 2;
}

namespace motorboat {

std::size_t distinctOrders(const std::string& word, std::size_t cap) {
    // n! / (k1! k2! ...) as a product of binomials, each built up so that it stays whole, held at cap.
    std::map<char, std::size_t> counts;
    for (char c : word) ++counts[c];
    std::size_t total = 1, placed = 0;
    for (const auto& [letter, k] : counts) {
        std::size_t binomial = 1;
        for (std::size_t i = 1; i <= k; ++i) {
            // binomial(placed + i, i) = binomial(placed + i - 1, i - 1) * (placed + i) / i
            binomial = binomial * (placed + i) / i;
            if (binomial >= cap) return cap;
        }
        placed += k;
        if (total > cap / binomial) return cap;
        total *= binomial;
        if (total >= cap) return cap;
    }
    return total;
}

std::vector<std::string> flagSpellings(const std::string& word, std::size_t flags, rt::Random& random) {
    std::vector<std::string> list{word};
    if (flags == 0) return list;
    const std::size_t wanted = distinctOrders(word, flags);
    auto known = [&](const std::string& s) { return std::find(list.begin(), list.end(), s) != list.end(); };
    std::vector<char> letters(word.begin(), word.end());
    // Random orders first, each shuffle going on from the last; a bounded number of tries, then the
    // orders still missing in turn, so that the list always fills.
    for (std::size_t tries = 0; list.size() < wanted && tries < 64 * flags; ++tries) {
        Utilities::ShuffleArray(random, letters);
        std::string s(letters.begin(), letters.end());
        if (!known(s)) list.push_back(std::move(s));
    }
    if (list.size() < wanted) {
        std::string s = word;
        std::sort(s.begin(), s.end());
        do {
            if (!known(s)) list.push_back(s);
        } while (list.size() < wanted && std::next_permutation(s.begin(), s.end()));
    }
    const std::string filler = list.size() > 1 ? list[1] : word;
    while (list.size() < flags) list.push_back(filler);
    return list;
}

double startX(double flagWidth, double stageWidth, const std::string& flagName) {
    double x = flagWidth / 2 + stageWidth / 2;
    if (flagName.find('1') != std::string::npos) x += flagWidth;
    return x;
}

bool entersWindow(double before, double after, double flagWidth) {
    // Inside the window after the step, or across it during the step: a flag narrower than the step
    // must still stop the river.
    return before > 0 && after < flagWidth / 2;
}

bool passedLeftBound(double x, double flagWidth, double stageWidth) {
    return x <= -stageWidth / 2 - 1.5 * flagWidth;
}

bool tileWraps(double x, double tileWidth, double stageWidth) {
    return x < -tileWidth / 2 - stageWidth / 2;
}

double wrappedX(double partnerX, double tileWidth, int steps, double step) {
    return partnerX + tileWidth - steps * step;
}

std::optional<int> lane(const std::string& flagName) {
    return bundle::numberAfter(flagName, "p");
}

}  // namespace motorboat

}  // namespace correct_spelling
