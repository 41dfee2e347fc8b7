#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rt {

// Deeper than any document the app reads, shallow enough that the parser, copies and dumps, all of
// which recurse, stay far from the stack's end.
inline constexpr int kMaxJsonDepth = 256;

// The document in `text`, or nullopt with `why` set when it is not JSON or nests deeper than
// `maxDepth` arrays and objects. Never throws.
std::optional<nlohmann::json> parseJson(std::string_view text, std::string& why,
                                        int maxDepth = kMaxJsonDepth);

}  // namespace rt
