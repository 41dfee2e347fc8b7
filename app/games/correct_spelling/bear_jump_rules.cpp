/*
 * Works out from plain numbers and strings what each platform shows, when and how far the scene
 * scrolls, and how many levels are played. The functions keep no state; the caller measures the
 * display and applies the results.
 */
#include "app/games/correct_spelling/bear_jump_rules.h"

#include <algorithm>

namespace correct_spelling::bear_jump {

Platforms platformTexts(const std::vector<std::string>& spellings, std::size_t platforms,
                        const std::string& word) {
    Platforms p;
    const std::size_t shown = std::min(platforms, spellings.size());
    p.texts.assign(spellings.begin(), spellings.begin() + static_cast<std::ptrdiff_t>(shown));
    if (word.empty()) return p;
    // There is no break, so a later duplicate wins: "cat", "kat", "cat" gives right = 2.
    for (std::size_t i = 0; i < shown; ++i)
        if (p.texts[i] == word) p.right = i;
    if (p.right) return p;
    if (p.texts.empty()) {
        // Nothing was offered: the first platform still shows the word, so the level can be climbed.
        if (platforms == 0) return p;
        p.texts.push_back(word);
    }
    p.texts[0] = word;
    p.right = 0;
    p.replaced = true;
    return p;
}

bool scrolls(double bearY, double stageHeight) {
    return bearY < 2 * stageHeight / 3;
}

double sceneDrop(double bearY, double stageHeight) {
    return 0.9 * (stageHeight - bearY);
}

// A background 1500 high on a stage of 600 gives (1200 - 600) / 6 = 100 a scroll.
double backgroundDrop(double backgroundHeight, double stageHeight) {
    return std::max(0.0, (0.8 * backgroundHeight - stageHeight) / kMaxLevel);
}

Scrolled scrolledPart(const std::string& childName) {
    // Parts of names match, case included: "bg2" is background, while "NumChangeStar" lacks
    // "_star" and stays put.
    auto has = [&](const char* part) { return childName.find(part) != std::string::npos; };
    if (has("player") || has("_star")) return Scrolled::WithBear;
    if (has("bg") || has("ground")) return Scrolled::Background;
    return Scrolled::No;
}

int levelsPlayed(std::size_t words, int levelsInBundle) {
    // A negative count becomes 0 before the cast, which would otherwise make it huge.
    return static_cast<int>(std::min<std::size_t>(
        {words, static_cast<std::size_t>(std::max(0, levelsInBundle)), static_cast<std::size_t>(kLevels)}));
}

}  // namespace correct_spelling::bear_jump
