#include "runtime/core/json_text.h"

namespace rt {

namespace {

// The deepest nesting of arrays and objects, counted on the raw text (brackets inside strings do not
// count), so a hostile document is refused before anything recursive touches it.
int nesting(std::string_view text, int stopAt) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            if (deepest > stopAt) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

std::optional<nlohmann::json> parseJson(std::string_view text, std::string& why, int maxDepth) {
    if (nesting(text, maxDepth) > maxDepth) {
        why = "nested deeper than " + std::to_string(maxDepth) + " levels";
        return std::nullopt;
    }
    try {
        auto doc = nlohmann::json::parse(text);
        return doc;
    } catch (const std::exception& e) {
        why = e.what();
        return std::nullopt;
    }
}

}  // namespace rt
