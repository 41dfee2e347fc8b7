/*
 * Finds the recording that belongs to a word, and writes or reads the text field named `txt`
 * inside a bundle clip.
 */
#pragma once

#include <string>

#include "app/core/app_data.h"
#include "runtime/display/container.h"
#include "runtime/display/shape.h"

namespace puzzles {

inline std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}
inline std::string wordVoice(const std::string& word) {
    return std::string(AppData::WordSound) + lower(word) + ".mp3";
}
// Does nothing when the object is null, is no container or has no text field `txt`; textOf gives
// an empty string in those cases.
inline void setText(const rt::DisplayObjectPtr& o, const std::string& text) {
    auto c = std::dynamic_pointer_cast<rt::Container>(o);
    if (auto f = c ? std::dynamic_pointer_cast<rt::TextField>(c->getChildByName("txt")) : nullptr)
        f->setText(text);
}
inline std::string textOf(const rt::DisplayObjectPtr& o) {
    auto c = std::dynamic_pointer_cast<rt::Container>(o);
    auto f = c ? std::dynamic_pointer_cast<rt::TextField>(c->getChildByName("txt")) : nullptr;
    return f ? f->text() : std::string();
}

}  // namespace puzzles
