/*
 * Changes case and trims by comparing byte values directly, without the locale-dependent C
 * functions.
 */
#include "app/core/text.h"

namespace text {

namespace {

bool isSpace(char c) {
    // The range from \t to \r covers the five control characters that count as white space.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    // The result points into the caller's characters, so it must not outlive them.
    return s;
}

}  // namespace text
