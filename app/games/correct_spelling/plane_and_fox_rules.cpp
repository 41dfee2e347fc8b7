/*
 * Small stateless rules for the plane and fox scenes: label lookup, text frame choice and
 * distances, worked out from plain values without touching a display object.
 */
#include "app/games/correct_spelling/plane_and_fox_rules.h"

#include <algorithm>

namespace correct_spelling {

std::optional<std::string> plane::flightLabel(const std::string& bubbleName,
                                              const std::vector<std::string>& planeLabels) {
    // An empty name is turned away first, so it gives no flight even if planeLabels holds an empty
    // string.
    if (bubbleName.empty() ||
        std::find(planeLabels.begin(), planeLabels.end(), bubbleName) == planeLabels.end())
        return std::nullopt;
    return bubbleName;
}

double plane::sinkDistance(double stageHeight, double bubbleHeight) {
    return stageHeight / 2 + bubbleHeight;
}

int fox_jump::textFrame(const std::string& text) {
    if (text.size() < 3) return 1;
    return text.size() < 5 ? 2 : 3;
}

double fox_jump::bounceStartY(double restY, double boxHeight) {
    return restY + boxHeight / 5;
}

}  // namespace correct_spelling
