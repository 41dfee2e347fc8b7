#pragma once

// The sounds the word puzzles share: their own background track and, in the word search and the word
// connect, the start of a line, a word found and a wrong line.
namespace puzzles {

inline constexpr const char* kMusic = "brain_games_bg_music.mp3";
inline constexpr const char* kStartSound = "wordsearch start sound.mp3";
inline constexpr const char* kSuccessSound = "wordsearch success sound.mp3";
inline constexpr const char* kWrongSound = "wordsearch wrong sound.mp3";

}  // namespace puzzles
