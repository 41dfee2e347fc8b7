#pragma once

#include <string>

// The voice files the games ask for by a letter cell or a word.
namespace kit {

// AlphabetSounds/<cell>_Quorin.mp3, the cell in lower case.
std::string letterVoice(const std::string& cellText);
// Word Sounds/<word>.mp3, the word in lower case.
std::string wordVoice(const std::string& word);

}  // namespace kit
