/*
 * Plays through the parent area's pop-ups from inside the running app: the settings reached from
 * the home screen and the rating prompt shown over a game. Input goes through taps and the back
 * key, and the tests read the pop-up's state together with Helper::currentScreen. Opening must
 * change both, and closing must restore both without the same key press acting on the screen
 * underneath.
 */
#include <gtest/gtest.h>

#include "app/core/helper.h"
#include "app/core/names.h"
#include "app/parent/custom_rate_box.h"
#include "app/parent/settings_handler.h"
#include "app/screens/homescreen.h"
#include "tests/app/screens_fixture.h"
#include "tests/parent/parent_fixture.h"

namespace parenttest {
namespace {

namespace screen = names::screen;

struct HomeFlowTest : apptest::ScreensFixture {
    // Written in the constructor, so the data is in place before a test launches the app.
    HomeFlowTest() { writeParentData(*this); }
    // From the game back to the path and into the game of the first star again.
    void again() {
        // A failed ASSERT in here leaves this helper but not the calling test, which goes on to
        // its own checks.
        t.driver.back();
        ASSERT_TRUE(settle());
        ASSERT_EQ(Helper::currentScreen, screen::kSubSelection);
        ms(1000);
        ASSERT_TRUE(tap("star_0"));
        // Waits until the tap has actually started a transition, and only then lets it run out.
        ASSERT_TRUE(runUntil([this] { return ctx.activeTransition != nullptr; }));
        ASSERT_TRUE(settle());
        frames(2);
    }
};

TEST_F(HomeFlowTest, TheSettingsButtonOpensThePopUpAndTheBackKeyClosesIt) {
    launch();
    ms(Homescreen::kDelayMs + 100);
    ASSERT_TRUE(tap("SettingBtn"));
    frames(2);
    ASSERT_EQ(ctx.parentArea().settings().state(), PopUpState::Open);
    EXPECT_EQ(Helper::currentScreen, screen::kSettingsScreen);
    t.driver.back();
    frames(1);
    EXPECT_EQ(ctx.parentArea().settings().state(), PopUpState::Closed);
    EXPECT_EQ(Helper::currentScreen, screen::kHomeScreen);
    // The key press was used up by the pop-up and did not count as leaving the app.
    EXPECT_EQ(root.backKey().exitCount(), 0);
    // The home screen still takes its play button.
    ASSERT_TRUE(tap("HomeScreenContainer/playBtn"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(Helper::currentScreen, screen::kSelection);
}

TEST_F(HomeFlowTest, TheRatePromptComesOverTheFifthGameAndGivesItBack) {
    // The platform's own rating is switched off before the first game, and the custom box is the
    // one expected to appear.
    t.platform().recordedRating().available = false;
    toGame(0);
    // toGame(0) was the first game, so these are games 2 to 4, and the call after the loop enters
    // the fifth.
    for (int game = 2; game <= 4; ++game) {
        again();
        frames(2);
        ASSERT_EQ(ctx.parentArea().customRateBox().state(), PopUpState::Closed) << game;
    }
    again();
    ASSERT_EQ(ctx.parentArea().customRateBox().state(), PopUpState::Open);
    EXPECT_EQ(Helper::currentScreen, screen::kRatingScreen);
    EXPECT_EQ(t.runtime.stage->frameRate(), 24);
    t.driver.back();
    frames(1);
    EXPECT_EQ(Helper::currentScreen, screen::kGameScreen);
    EXPECT_EQ(t.runtime.stage->frameRate(), 24);
    // The back key then leaves the game as usual.
    t.driver.back();
    ASSERT_TRUE(settle());
    EXPECT_EQ(Helper::currentScreen, screen::kSubSelection);
}

}  // namespace
}  // namespace parenttest
