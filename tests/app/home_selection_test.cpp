/*
 * Plays through the home and selection screens with taps, back presses and passing time, then
 * checks the sounds, the buttons and Helper::currentScreen. launch() brings up the home screen, a
 * tap on playBtn starts a transition, and settle() runs until the change is over. Much turns on
 * what is ignored meanwhile: a second tap or back press must neither start another change nor
 * sound again. The settings corner and the bar are fakes whose hooks record the calls they get.
 */
#include <gtest/gtest.h>

#include "app/core/app_data.h"
#include "app/core/helper.h"
#include "app/screens/homescreen.h"
#include "app/screens/selection_screen.h"
#include "app/screens/transitions.h"
#include "app/sound/general_sounds.h"
#include "tests/app/screens_fixture.h"
#include "tests/support/corner_fakes.h"

namespace apptest {
namespace {

const std::string kHomeMusic = std::string(AppData::BGSound) + GeneralSounds::kHomeMusic;

using HomeScreenTest = ScreensFixture;

TEST_F(HomeScreenTest, MusicAfterTheIntroThenTheSettingsButton1200msLater) {
    int settings = 0;
    rt::testing::fakeParentCorner(ctx).settings = [&] { ++settings; };
    launch();
    frames(1);
    EXPECT_TRUE(playing(kHomeMusic));
    // The two waits stand on either side of the 1200 ms step: one frame and 1100 ms fall short of
    // it, 200 ms more pass it.
    ms(1100);
    EXPECT_EQ(t.driver.find("SettingBtn"), nullptr);
    ms(200);
    auto* button = t.driver.find("SettingBtn");
    ASSERT_NE(button, nullptr);
    auto bounds = button->boundsIn(nullptr);
    // The top-right corner, 0.12 H high, above everything.
    EXPECT_NEAR(bounds.right(), 1280, 1e-6);
    EXPECT_NEAR(bounds.y, 0, 1e-6);
    EXPECT_NEAR(bounds.height, 0.12 * 720, 1e-6);
    auto& stage = *t.runtime.stage;
    EXPECT_EQ(stage.getChildAt(stage.numChildren() - 1).get(), button);
    ASSERT_TRUE(tap("SettingBtn"));
    EXPECT_EQ(settings, 1);
    frames(1);
    EXPECT_EQ(startedCount(Homescreen::kSettingsClick), 1);
}

TEST_F(HomeScreenTest, TheDelayedStepAddsTheBarWhenItsIconsAreReadyOtherwiseRestartsTheUpdate) {
    int updates = 0;
    bool ready = false;
    rt::Container* barIn = nullptr;
    auto& bar = rt::testing::fakeMoreAppsBar(ctx);
    bar.init = [&] { ++updates; };
    bar.ready = [&] { return ready; };
    bar.add = [&](rt::Container& c) { barIn = &c; };
    launch();
    updates = 0;
    ms(1300);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(barIn, nullptr);
    // Icons that finish while the screen is up bring the bar.
    ready = true;
    // A direct call with ready now true adds the bar to the screen's container; the count stays at
    // 1, since a finished update must not start over.
    ctx.homescreen().AddMoreApps();
    EXPECT_EQ(barIn, ctx.homescreen().container().get());
    EXPECT_EQ(updates, 1);
}

TEST_F(HomeScreenTest, PlayTappedEarlyAddsNoSettingsButtonAndLeadsToTheSelection) {
    int barAsked = 0;
    rt::testing::fakeMoreAppsBar(ctx).init = [&] { ++barAsked; };
    launch();
    barAsked = 0;  // the app object's own start of the update
    ms(500);
    ASSERT_TRUE(tap("HomeScreenContainer/playBtn"));
    // A second tap during the press animation starts nothing more.
    tap("HomeScreenContainer/playBtn");
    // Looking after each frame also catches a button that shows up briefly and is gone again by
    // the end.
    for (int i = 0; i < 24 * 3; ++i) {
        frames(1);
        ASSERT_EQ(t.driver.find("SettingBtn"), nullptr);
    }
    // The tap at 500 ms comes before the delayed step, which must then be dropped whole: neither
    // the button nor the bar's update.
    EXPECT_EQ(barAsked, 0);
    EXPECT_EQ(Helper::currentScreen, "Selection");
    // Each screen change adds two to overs: 2 here, and 4 in the tests that make a second change.
    EXPECT_EQ(overs, 2);
    EXPECT_EQ(clicks("Pop Click 2.mp3"), 1);
    EXPECT_FALSE(ctx.homescreen().shown());
}

TEST_F(HomeScreenTest, ReturningThroughATransitionStartsTheMusicAtTheEndNotAtTheLoad) {
    launch();
    tap("HomeScreenContainer/playBtn");
    ASSERT_TRUE(settle());
    ASSERT_TRUE(tap("SelectionScreen_Container/backButton"));
    // Stops in the gap where home is already current but the transition still runs. Music begun at
    // the load would be heard here.
    ASSERT_TRUE(runUntil([] { return Helper::currentScreen == "HomeScreen"; }));
    ASSERT_TRUE(ctx.activeTransition);
    frames(1);
    EXPECT_FALSE(playing(kHomeMusic));
    ASSERT_TRUE(settle());
    frames(1);
    EXPECT_TRUE(playing(kHomeMusic));
}

using SelectionTest = ScreensFixture;

TEST_F(SelectionTest, OnlyClipsNamedAfterASetOfThePathDataTakeTaps) {
    launch();
    tap("HomeScreenContainer/playBtn");
    ASSERT_TRUE(settle());
    std::vector<std::string> names;
    for (const auto& b : ctx.selectionScreen().setButtons()) names.push_back(b->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Set_1", "Set_2"}));
    for (const char* other : {"Set_9", "decor", "Set_3"}) {
        // The tap itself must succeed, which shows that the clip is there to be hit; only its lack
        // of effect is under test.
        ASSERT_TRUE(tap(std::string("SelectionScreen_Container/") + other)) << other;
        frames(2);
        EXPECT_FALSE(ctx.screenChange.pending()) << other;
        EXPECT_EQ(AppData::CurrentSet, "") << other;
    }
    EXPECT_EQ(clicks("Menu Button.mp3"), 0);
}

TEST_F(SelectionTest, ASetTappedBecomesTheCurrentSetAndItsPathFollows) {
    launch();
    tap("HomeScreenContainer/playBtn");
    ASSERT_TRUE(settle());
    ASSERT_TRUE(tap("SelectionScreen_Container/Set_2"));
    EXPECT_EQ(AppData::CurrentSet, "Set_2");
    EXPECT_EQ(clicks("Menu Button.mp3"), 1);
    // A set or back tapped while the wipe is on its way starts nothing.
    tap("SelectionScreen_Container/Set_1");
    tap("SelectionScreen_Container/backButton");
    t.driver.back();
    EXPECT_EQ(AppData::CurrentSet, "Set_2");
    ASSERT_TRUE(settle());
    EXPECT_EQ(Helper::currentScreen, "SubSelection");
    EXPECT_NE(t.driver.find("star_1"), nullptr);
    EXPECT_EQ(t.driver.find("star_2"), nullptr);  // Set_2 has two entries
    // This is the sound of going back, so a count of 0 shows that neither the button nor the key
    // was taken.
    EXPECT_EQ(clicks("Catch click-full.mp3"), 0);
    EXPECT_EQ(overs, 4);
}

TEST_F(SelectionTest, TheScrollPointIsKeptFromOpeningASetToTheNextVisit) {
    launch();
    tap("HomeScreenContainer/playBtn");
    ASSERT_TRUE(settle());
    auto& screen = ctx.selectionScreen();
    ASSERT_TRUE(screen.scroller());
    EXPECT_EQ(screen.scroller()->scrollX(), 0);  // the first visit stays at the start
    screen.scroller()->scrollTo(150, 0);
    // Back to home does not move it: only opening a set does.
    tap("SelectionScreen_Container/backButton");
    ASSERT_TRUE(settle());
    EXPECT_EQ(screen.ScrollPoint.x, 0);
    tap("HomeScreenContainer/playBtn");
    ASSERT_TRUE(settle());
    // ScrollPoint was still 0 after going home, so the scroll is made again; this time the tap on
    // a set stores it.
    screen.scroller()->scrollTo(150, 0);
    ASSERT_TRUE(tap("SelectionScreen_Container/Set_1"));
    EXPECT_DOUBLE_EQ(screen.ScrollPoint.x, 150);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(tap("backButton"));
    ASSERT_TRUE(settle());
    ASSERT_EQ(Helper::currentScreen, "Selection");
    ms(500);
    EXPECT_NEAR(screen.scroller()->scrollX(), 150, 1e-6);
}

TEST_F(SelectionTest, TheBackKeyDoesWhatTheBackButtonDoesOnceOnly) {
    launch();
    tap("HomeScreenContainer/playBtn");
    ASSERT_TRUE(settle());
    // The first press starts the way home and the others, at once and three frames later, must
    // fall on nothing: one click sound, two changes in all and no exit counted.
    t.driver.back();
    t.driver.back();
    tap("SelectionScreen_Container/Set_1");  // a set after back: nothing
    frames(3);
    t.driver.back();
    ASSERT_TRUE(settle());
    EXPECT_EQ(Helper::currentScreen, "HomeScreen");
    EXPECT_EQ(AppData::CurrentSet, "");
    EXPECT_EQ(clicks("Menu Button.mp3"), 0);
    EXPECT_EQ(clicks("Catch click-full.mp3"), 1);
    EXPECT_EQ(overs, 4);
    EXPECT_EQ(root.backKey().exitCount(), 0);
}

TEST_F(SelectionTest, ATornDownScreenNeverAnswersTheBackKeyButAPathWithoutItsBundleLeadsBack) {
    launch();
    tap("HomeScreenContainer/playBtn");
    ASSERT_TRUE(settle());
    // Set_3's path bundle is missing.
    AppData::CurrentSet = "Set_3";
    ctx.selectionScreen().removeAllStuff();
    ASSERT_TRUE(Transitions::showTransition(
        ctx, {.name = Transitions::Transition_1, .target = "SubSelectionScreen"}));
    ASSERT_TRUE(settle());
    EXPECT_EQ(Helper::currentScreen, "SubSelection");
    // Under its old name the torn-down selection does not answer.
    Helper::currentScreen = "Selection";
    t.driver.back();
    frames(2);
    EXPECT_FALSE(ctx.screenChange.pending());
    EXPECT_EQ(clicks("Catch click-full.mp3"), 0);
    // The path that stands without its bundle leads back to the selection.
    Helper::currentScreen = "SubSelection";
    t.driver.back();
    ASSERT_TRUE(settle());
    EXPECT_EQ(Helper::currentScreen, "Selection");
}

TEST_F(HomeScreenTest, BackPressesAfterLeavingHomeBeforeTheNextScreenLoadsDoNotQuit) {
    // Without this bundle the selection never loads, which holds the app in the state after home
    // has gone and before another screen can take the back key.
    std::filesystem::remove(install() / "Brimwick_Data/SelectionScreen.bwb");
    launch();
    tap("HomeScreenContainer/playBtn");
    ASSERT_TRUE(settle());
    t.driver.back();
    t.driver.back();
    EXPECT_FALSE(t.runtime.quitRequested());
    EXPECT_EQ(root.backKey().exitCount(), 0);
}

}  // namespace
}  // namespace apptest
