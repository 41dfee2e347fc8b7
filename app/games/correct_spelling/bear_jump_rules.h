#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The climbing game's rules that need no display: what the platforms of a level show, and how far the
// scene moves when the bear has climbed high.
namespace correct_spelling::bear_jump {

inline constexpr int kLevels = 3;
// The scroll steps into which the background's scroll range is divided.
inline constexpr int kMaxLevel = 6;
inline constexpr double kJumpSeconds = 0.8;
inline constexpr double kDropSeconds = 1.0;
inline constexpr double kScrollSeconds = 1.0;

struct Platforms {
    // texts[i] is the text of the level's child i; the children beyond texts.size() have no spelling.
    std::vector<std::string> texts;
    // The platform that shows the word, the later one when two do: the tapping hand's.
    std::optional<std::size_t> right;
    // No spelling on the platforms was the word, so child 0 shows it instead of its own.
    bool replaced = false;
};

// Child i shows spelling i, in child order; when none of them is the word, child 0 shows it.
Platforms platformTexts(const std::vector<std::string>& spellings, std::size_t platforms,
                        const std::string& word);

// The scene scrolls once the landed bear stands above two thirds of the stage height.
bool scrolls(double bearY, double stageHeight);
// How far the bear, its star and the level under it move down: 0.9 of the way to the bottom.
double sceneDrop(double bearY, double stageHeight);
// How far the background moves down in one scroll: one step of its range (0.8 of its height less the
// stage's). A background too short for a range does not move.
double backgroundDrop(double backgroundHeight, double stageHeight);

// Which part of the scroll a child of the scene belongs to, by its name.
enum class Scrolled { No, WithBear, Background };
Scrolled scrolledPart(const std::string& childName);

// Levels played: one per word, as many as the bundle has levels in a row, three at most.
int levelsPlayed(std::size_t words, int levelsInBundle);

}  // namespace correct_spelling::bear_jump
