/*
 * Checks the pure rules of the plane and fox games by plain values, with no game or stage opened.
 */
#include <gtest/gtest.h>

#include "app/games/correct_spelling/plane_and_fox_rules.h"

namespace {

using namespace correct_spelling;

TEST(PlaneRules, ThePlaneFliesToTheLabelNamedLikeTheBubble) {
    const std::vector<std::string> labels = {"flyIn", "idle", "wrong", "pick", "flyOut", "p0", "p1", "p2"};
    struct Row {
        std::string bubble;
        std::optional<std::string> label;
    };
    // The whole name has to match, case included: "P1" does not find "p1", and "p3" has no label
    // here.
    for (const Row& r : {Row{"p0", "p0"}, Row{"p2", "p2"}, Row{"p3", std::nullopt}, Row{"", std::nullopt},
                         Row{"P1", std::nullopt}}) {
        SCOPED_TRACE(r.bubble);
        EXPECT_EQ(plane::flightLabel(r.bubble, labels), r.label);
    }
    EXPECT_EQ(plane::flightLabel("p0", {}), std::nullopt);
}

TEST(PlaneRules, BubblesSinkByHalfTheStageAndTheirHeight) {
    // Half of 720 is 360, and the height of 100 makes 460.
    EXPECT_DOUBLE_EQ(plane::sinkDistance(720, 100), 460);
    EXPECT_DOUBLE_EQ(plane::sinkDistance(1080, 0), 540);
}

TEST(FoxJumpRules, TheTextFrameFollowsTheLengthOfTheText) {
    struct Row {
        const char* text;
        int frame;
    };
    // Up to two characters take frame 1, three or four frame 2, five or six frame 3.
    for (const Row& r : {Row{"", 1}, Row{" ", 1}, Row{"a", 1}, Row{"to", 1}, Row{"was", 2}, Row{"from", 2},
                         Row{"where", 3}, Row{"planet", 3}}) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(fox_jump::textFrame(r.text), r.frame);
    }
}

TEST(FoxJumpRules, ABoxBouncesFromAFifthOfItsHeightBelowItsPlace) {
    // A fifth of the height is added to y: 0 + 20 = 20, and -50 + 10 = -40.
    EXPECT_DOUBLE_EQ(fox_jump::bounceStartY(0, 100), 20);
    EXPECT_DOUBLE_EQ(fox_jump::bounceStartY(-50, 50), -40);
}

}  // namespace
