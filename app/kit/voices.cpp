/*
 * Turns cell texts and words into lower-case sound file paths: "Cat" gives the word folder plus
 * "cat.mp3".
 */
#include "app/kit/voices.h"

#include <cctype>

#include "app/core/app_data.h"

namespace kit {

std::string lower(std::string text) {
    // std::tolower is undefined for most negative values, hence the cast to unsigned char first.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string letterVoice(const std::string& cellText) {
    return std::string(AppData::AlphabetSound) + lower(cellText) + "_Quorin.mp3";
}

std::string wordVoice(const std::string& word) {
    return std::string(AppData::WordSound) + lower(word) + ".mp3";
}

}  // namespace kit
