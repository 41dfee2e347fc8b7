/*
 * Builds voice file paths from a sound folder, the lower-cased text and a fixed ending; whether
 * the file exists is not checked.
 */
#include "app/kit/voices.h"

#include "app/core/app_data.h"
#include "app/core/text.h"

namespace kit {

std::string letterVoice(const std::string& cellText) {
    return std::string(AppData::AlphabetSound) + text::lower(cellText) + "_Quorin.mp3";
}

std::string wordVoice(const std::string& word) {
    return std::string(AppData::WordSound) + text::lower(word) + ".mp3";
}

}  // namespace kit
