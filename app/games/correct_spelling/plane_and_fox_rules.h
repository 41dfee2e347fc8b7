#pragma once

#include <optional>
#include <string>
#include <vector>

// The display-free rules of the plane and the jumping fox, kept apart so they can be checked on their
// own.
namespace correct_spelling {

namespace plane {

// The plane flies to a bubble at the label named like the bubble; none when the plane lacks it.
std::optional<std::string> flightLabel(const std::string& bubbleName,
                                       const std::vector<std::string>& planeLabels);
// How far the bubbles sink out of sight once the plane has one: half the stage and their own height.
double sinkDistance(double stageHeight, double bubbleHeight);

}  // namespace plane

namespace fox_jump {

// The frame of a box's text box: short (fewer than 3 letters), middle (3 or 4) or long (5 or more).
int textFrame(const std::string& text);
// Where a box starts its bounce after a right answer: a fifth of its own height below its place.
double bounceStartY(double restY, double boxHeight);

}  // namespace fox_jump

}  // namespace correct_spelling
