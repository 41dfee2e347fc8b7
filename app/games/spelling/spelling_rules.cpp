/*
 * Judges letter drops and star pickups and works out the rocket's motion, one step per call.
 * Nothing here keeps state: the count of letters placed or collected comes in as an argument, and
 * a returned rotation, position or tail offset must be handed back for the next step to continue
 * from it. An angle from headingTo serves as turnStep's heading, and both stay within one turn
 * because they pass through normalDegrees.
 */
#include "app/games/spelling/spelling_rules.h"

#include <cmath>
#include <numbers>

namespace spelling {

std::vector<int> slotRow(Board board, std::size_t length) {
    // Rows are centred on the board: a short word leaves blocks idle on either side.
    if (board == Board::EightBlocks) {
        switch (length) {
            case 2:
                return {3, 4};
            case 3:
                return {3, 4, 5};
            case 4:
                return {3, 4, 5, 6};
            case 5:
                return {3, 4, 5, 6, 7};
            case 6:
                return {2, 3, 4, 5, 6, 7};
            case 7:
                return {1, 2, 3, 4, 5, 6, 7};
            case 8:
                return {1, 2, 3, 4, 5, 6, 7, 8};
            default:
                return {};
        }
    }
    switch (length) {
        case 2:
            return {3, 4};
        case 3:
            return {2, 3, 4};
        case 4:
            return {2, 3, 4, 5};
        case 5:
            return {1, 2, 3, 4, 5};
        default:
            return {};
    }
}

std::vector<std::string> lettersOf(const std::string& word) {
    std::vector<std::string> letters;
    // Repeated letters stay separate entries ("ball" gives b, a, l, l), so a count of letters done
    // is also the index of the next one.
    for (char c : word) letters.emplace_back(1, c);
    return letters;
}

Drop judgeDrop(bool dragging, bool overNextBlock, const std::string& pieceLetter,
               const std::vector<std::string>& letters, std::size_t placed) {
    if (!dragging) return Drop::NotJudged;
    // The bounds test has to precede the lookup of letters[placed] below; once the word is full, a
    // further drop is wrong.
    if (!overNextBlock || placed >= letters.size()) return Drop::Wrong;
    return pieceLetter == letters[placed] ? Drop::Right : Drop::Wrong;
}

double normalDegrees(double degrees) {
    if (!std::isfinite(degrees)) return 0;
    degrees = std::fmod(degrees, 360.0);
    // fmod keeps the sign, so both ends need folding: 270 becomes -90, and -180 becomes 180.
    if (degrees <= -180) degrees += 360;
    if (degrees > 180) degrees -= 360;
    return degrees;
}

double headingTo(rt::Point from, rt::Point to) {
    const double degrees = std::atan2(to.y - from.y, to.x - from.x) * 180 / std::numbers::pi;
    // With y growing downward, atan2 gives 90 for a target straight below, where the nose already
    // points, so that must become rotation 0.
    return normalDegrees(degrees - 90);
}

Turn turnStep(double rotation, double heading) {
    if (rotation == heading) return {rotation, true};
    if (std::abs(rotation - heading) < kTurnStep) return {heading, true};
    double step;
    // A gap of 180 or more means the shorter way crosses the seam: from 170 to -170 the step is
    // +15, giving 185, stored as -175, and the next call snaps.
    if (rotation < heading)
        step = heading - rotation < 180 ? kTurnStep : -kTurnStep;
    else
        step = rotation - heading < 180 ? -kTurnStep : kTurnStep;
    return {normalDegrees(rotation + step), false};
}

Move stepToward(rt::Point from, rt::Point to, double step) {
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double distance = std::hypot(dx, dy);
    // Zero distance ends here too, before the division. Arrival returns the current position, not
    // the target; otherwise (0,0) toward (30,40) with step 10 gives (6,8).
    if (!(distance > step)) return {from, true};
    return {{from.x + step * dx / distance, from.y + step * dy / distance}, false};
}

TailPlace followAt(rt::Point leader, rt::Point part, double spacing, rt::Point lastOffset) {
    const double dx = part.x - leader.x, dy = part.y - leader.y;
    const double distance = std::hypot(dx, dy);
    if (distance == 0) {
        // No direction to follow: the part keeps its side of the leader, or stays put the first time.
        if (lastOffset.x == 0 && lastOffset.y == 0) return {part, lastOffset};
        return {{leader.x + lastOffset.x, leader.y + lastOffset.y}, lastOffset};
    }
    // Only the direction of the old gap survives: a gap of (6,8) with spacing 5 becomes (3,4).
    const rt::Point offset{spacing * dx / distance, spacing * dy / distance};
    return {{leader.x + offset.x, leader.y + offset.y}, offset};
}

bool collects(const std::string& starLetter, const std::vector<std::string>& letters, std::size_t collected) {
    return collected < letters.size() && starLetter == letters[collected];
}

}  // namespace spelling
