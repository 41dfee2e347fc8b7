/*
 * Runs start-up from the first frame through the logo and the intro to the home screen, and then
 * the back key on top of a launched app. The fixture writes the intro bundle, the sounds and the
 * path data before launch, so a test can still replace or remove a file first. Tests step frames
 * until the static Helper::currentScreen or a clip reaches the wanted state. Home is counted
 * twice, as the event sent on the stage and as the call that reaches the router, so a doubled or
 * lost hand-over shows in one of the counters. The back key tests set the screen name by hand and
 * need no real screens.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/core/app_data.h"
#include "app/core/helper.h"
#include "app/core/names.h"
#include "app/core/scenes.h"
#include "app/data/json_database.h"
#include "app/flow/app_root.h"
#include "app/flow/introvideo_handler.h"
#include "app/flow/logo_symbol.h"
#include "app/screens/transitions.h"
#include "app/sound/sound_manager.h"
#include "tests/app/app_fixture.h"
#include "tests/support/corner_fakes.h"
#include "tests/support/route_fakes.h"

namespace apptest {
namespace {

const std::string kIntro = std::string(IntrovideoHandler::kBundle) + rt::kBundleExtension;

struct StartupTest : AppFixture {
    StartupTest() {
        // With 200 frames the intro goes on for 19 frames after the skip button appears at 181, so
        // it can be skipped or left to run out.
        writeFile(kIntro, introBundle(200));
        writeMp3("Brimwick_Data/MusicFiles/Other Sounds/tumblebay_logo.mp3", 500);
        // At 24 frames a second the 200 frames last about 8.3 s, less than these 12 s. The
        // narration is therefore still sounding when the intro ends, and the checks that it was
        // stopped prove something.
        writeMp3("Brimwick_Data/MusicFiles/Other Sounds/Quillmore Intro - Pellomar with sound.mp3", 12000);
        writeFile(JsonDatabase::kFile, R"({"Set_1": []})");
        router.home = [this] { ++homeShown; };
        t.runtime.stage->addEventListener(IntrovideoHandler::kShowHomeScreen, owner, [this] { ++homeSent; });
    }

    void launch() { root.firstFrame(); }
    // Tests the condition before each frame, so one that already holds uses up no frame, and once
    // more after the last frame. Gives false when the limit runs out, which keeps a stuck start-up
    // from hanging the test.
    bool runUntil(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }
    bool toIntro() {
        return runUntil([] { return Helper::currentScreen == "IntroVideo"; });
    }
    // Empty once the intro is over, because the handler lets go of the clip. A test that needs the
    // clip afterwards must keep its own pointer.
    rt::ClipPtr intro() { return ctx.introvideoHandler().introMc(); }
    bool narrating() const { return playing(IntrovideoHandler::kNarration); }

    // Members are built in this order and destroyed in reverse, so the router is there before root
    // and outlives it.
    rt::testing::FakeScreenRouter router{ctx};
    AppRoot root{ctx};
    rt::Owner owner;
    int homeShown = 0;
    int homeSent = 0;
};

TEST_F(StartupTest, TheLogoPlaysWithItsSoundAndRestsAtItsFirstFrame) {
    launch();
    // The build of this project is the "GP" one unless configured otherwise.
    EXPECT_EQ(Helper::currentPlatform, "GP");
    EXPECT_EQ(t.runtime.stage->frameRate(), 60);
    auto logo = root.logoMc();
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->totalFrames(), LogoSymbol::kFrames);
    EXPECT_EQ(logo->x(), Helper::stageCenterX);
    EXPECT_NEAR(logo->height(), 1.01 * 720, 1e-6);
    // The sound loads on a tick after launch, so one frame must pass before it can be heard.
    frames(1);
    EXPECT_TRUE(playing(AppRoot::kLogoSound));
    // Animated: its shapes move from frame to frame.
    auto* sun = t.driver.find("logoMc/sun");
    ASSERT_TRUE(sun);
    const double before = sun->scaleX();
    frames(20);
    EXPECT_NE(sun->scaleX(), before);
    // After 21 frames the database does not exist yet; it is made between here and the end of the
    // logo.
    EXPECT_FALSE(ctx.hasJsonDatabase());
    // With the 1 and 20 frames above this makes kFrames in all, one whole run of the logo, after
    // which it must stand still on frame 1 and stay on the stage.
    frames(LogoSymbol::kFrames - 21);
    EXPECT_EQ(logo->currentFrame(), 1);
    EXPECT_FALSE(logo->isPlaying());
    EXPECT_TRUE(logo->onStage());
    EXPECT_TRUE(ctx.hasJsonDatabase());
    EXPECT_TRUE(ctx.appMusic.has_value());
}

TEST_F(StartupTest, SkippingTheIntroSilencesItAndShowsHomeOnce) {
    launch();
    ASSERT_TRUE(toIntro());
    // The intro runs at 24 frames a second and the rest of the app at 60, so each way out of the
    // intro has to set the rate back.
    EXPECT_EQ(t.runtime.stage->frameRate(), 24);
    EXPECT_FALSE(playing(AppRoot::kLogoSound));
    frames(1);
    EXPECT_TRUE(narrating());
    auto& stage = *t.runtime.stage;
    auto skip = ctx.introvideoHandler().skipBtn();
    ASSERT_TRUE(skip);
    // The button sits directly above the intro clip; below it, the clip would cover it.
    EXPECT_EQ(stage.getChildIndex(skip.get()), stage.getChildIndex(intro().get()) + 1);
    EXPECT_FALSE(skip->visible());
    EXPECT_FALSE(t.driver.tap("skipBtn"));
    skip->setVisible(true);  // even shown by force, it takes no tap before frame 181
    t.driver.tap("skipBtn");
    skip->setVisible(false);
    EXPECT_EQ(homeSent, 0);
    ASSERT_TRUE(runUntil([&] { return intro()->currentFrame() == IntrovideoHandler::kSkipFrame; }));
    EXPECT_TRUE(skip->visible());
    ASSERT_TRUE(t.driver.tap("skipBtn"));
    EXPECT_FALSE(narrating());
    EXPECT_EQ(homeSent, 1);
    EXPECT_EQ(homeShown, 1);
    EXPECT_EQ(stage.frameRate(), 60);
    EXPECT_FALSE(skip->onStage());
    // Stopping the narration, restoring the rate, removing the button and dropping the clip are
    // all done by the time the tap returns.
    EXPECT_FALSE(intro());
    // Longer than what was left of the intro, so an end-of-clip handler still in place would have
    // sent a second event by now.
    frames(200);
    EXPECT_EQ(homeSent, 1);
}

TEST_F(StartupTest, AnIntroRunToItsEndStopsTheNarrationAndShowsHome) {
    launch();
    ASSERT_TRUE(toIntro());
    // Kept here because the handler drops its own pointer at the end, and the clip's resting state
    // is checked after that.
    auto clip = intro();
    ASSERT_TRUE(runUntil([&] { return homeSent > 0; }, 400));
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_FALSE(clip->onStage());
    EXPECT_FALSE(narrating());
    EXPECT_EQ(t.runtime.stage->frameRate(), 60);
    frames(50);
    EXPECT_EQ(homeSent, 1);
    EXPECT_EQ(homeShown, 1);
}

TEST_F(StartupTest, ASkipMeetingTheLastFrameStillShowsHomeOnce) {
    // 183 frames leave two after the button appears at 181, so the tap and the end of the clip
    // meet on one tick. Whichever is handled first must keep the other from sending home again.
    writeFile(kIntro, introBundle(183));
    launch();
    ASSERT_TRUE(toIntro());
    ASSERT_TRUE(
        runUntil([&] { return intro() && intro()->currentFrame() == IntrovideoHandler::kSkipFrame; }));
    // The press lands on 182, the release on the tick the last frame comes.
    t.driver.tap("skipBtn");
    frames(10);
    EXPECT_EQ(homeSent, 1);
}

TEST_F(StartupTest, AMissingIntroLeavesTheLogoAndNeverShowsHome) {
    // The constructor has already written the bundle, so it is taken away again before launch.
    std::filesystem::remove(install() / kIntro);
    launch();
    // The same 400 frames are enough for the broken bundles below to reach home. A missing bundle
    // differs from a broken one: start-up stays at the logo.
    frames(400);
    EXPECT_TRUE(logged("AssetLoader :: Find Not Found"));
    EXPECT_EQ(homeSent, 0);
    EXPECT_TRUE(root.logoMc()->onStage());
}

struct BrokenIntroCase {
    const char* what;
    // A std::string and not a plain pointer, because one case contains a zero byte.
    std::string intro;
};

// Names the case when a test of it fails.
void PrintTo(const BrokenIntroCase& c, std::ostream* os) {
    *os << c.what;
}

class BrokenIntroTest : public StartupTest, public ::testing::WithParamInterface<BrokenIntroCase> {};

TEST_P(BrokenIntroTest, AnIntroThatCannotEndStillShowsHomeOnce) {
    writeFile(kIntro, GetParam().intro);
    launch();
    // Covers the logo and the failed intro; none of these cases may leave the app waiting for a
    // last frame that does not come.
    frames(400);
    EXPECT_EQ(homeSent, 1);
    EXPECT_EQ(homeShown, 1);
}

// A clip of one frame has no later frame to move to, and the other two yield no clip at all. The
// last string is given its length, since a plain literal would be cut at the zero byte.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenIntroTest,
                         ::testing::Values(BrokenIntroCase{"introMc of one frame", introBundle(1)},
                                           BrokenIntroCase{"not parsing",
                                                           "{\"format\": \"brimwick-bundle\", \"symb"},
                                           BrokenIntroCase{"garbage", std::string("\x89PNG\0\xff", 7)}));

TEST_F(StartupTest, AFailingMoreAppsStartIsLoggedAndStartUpGoesOn) {
    // Set before launch, because the bar is started during it: the error is in the log before any
    // frame has run.
    rt::testing::fakeMoreAppsBar(ctx).init = [] { throw std::runtime_error("no network"); };
    launch();
    EXPECT_TRUE(logged("MoreApps ERROR :- no network"));
    EXPECT_TRUE(toIntro());
}

TEST_F(StartupTest, TheBackgroundMutesAndTheForegroundRestoresTheVolume) {
    launch();
    t.driver.deactivate();
    // The overall volume is turned down and the sounds keep running, so coming back needs no
    // restart.
    EXPECT_EQ(t.runtime.mixer.volume(), 0.f);
    EXPECT_TRUE(playing(AppRoot::kLogoSound));  // nothing is paused
    t.driver.activate();
    EXPECT_EQ(t.runtime.mixer.volume(), 1.f);
}

TEST_F(StartupTest, BackDuringTheLogoAndTheIntroDoesNothing) {
    launch();
    // Two presses, since two on the home screen would quit; neither may act or be counted here,
    // nor the two during the intro.
    t.driver.back();
    t.driver.back();
    ASSERT_TRUE(toIntro());
    t.driver.back();
    t.driver.back();
    EXPECT_FALSE(t.runtime.quitRequested());
    EXPECT_EQ(root.backKey().exitCount(), 0);
}

struct BackKeyTest : StartupTest {
    BackKeyTest() {
        launch();
        // Stands in for a running game and records each request to go back to the path.
        session.back = [this] { calls.push_back("path"); };
        ctx.setGameSession(session);
    }
    // Sets the name the back key looks up and then presses; the screen itself is never built.
    void press(const std::string& screen) {
        Helper::currentScreen = screen;
        t.driver.back();
    }
    std::vector<std::string> calls;
    rt::testing::FakeGameSession session;
};

// Each screen's row is the one its own area added; the game screen's goes back through the game session.
TEST_F(BackKeyTest, EachScreenNameHasTheRowOfItsArea) {
    struct Row {
        const char* screen;
        const char* area;
    };
    for (const Row& row :
         {Row{"SettingsScreen", "parent"}, Row{"ParentalGate", "parent"}, Row{"RatingScreen", "parent"},
          Row{"Selection", "screens"}, Row{"SubSelection", "screens"}, Row{"GameScreen", "game"},
          Row{"HomeScreen", "flow"}, Row{"IntroVideo", "flow"}, Row{"", ""}, Row{"SelectionScreen", ""}})
        EXPECT_EQ(ctx.backKeyRows.area(row.screen), row.area) << row.screen;
    // HomeScreen is left out because a press there is counted towards quitting. The others must
    // neither reach the game session nor quit.
    for (const char* screen : {"SettingsScreen", "ParentalGate", "RatingScreen", "Selection", "SubSelection",
                               "IntroVideo", "", "SelectionScreen"})
        press(screen);
    EXPECT_TRUE(calls.empty());
    press("GameScreen");
    EXPECT_EQ(calls, std::vector<std::string>{"path"});
    EXPECT_EQ(root.backKey().exitCount(), 0);
    EXPECT_FALSE(t.runtime.quitRequested());
}

// A current-screen name without a row would be a dead back key; one without on purpose says so.
TEST_F(BackKeyTest, EveryCurrentScreenNameHasARowOrIsDeliberatelyWithout) {
    for (const char* screen : names::screen::kAll) EXPECT_TRUE(root.backKey().hasRow(screen)) << screen;
    // Transition targets are not current-screen names.
    EXPECT_FALSE(root.backKey().hasRow(names::target::kSelectionScreen));
    EXPECT_FALSE(root.backKey().hasRow(""));
}

TEST_F(BackKeyTest, ARowAddedByNameIsUsedAndReplacesAnEarlierOne) {
    root.backKey().addRow("Another", [&] { calls.push_back("another"); });
    root.backKey().addRow(names::screen::kSettingsScreen, [&] { calls.push_back("replaced"); });
    // Replaces the game screen's row with one that does nothing, so the press below adds no "path"
    // to the calls.
    root.backKey().addIgnored(names::screen::kGameScreen);
    press("Another");
    press(names::screen::kSettingsScreen);
    press(names::screen::kGameScreen);
    EXPECT_EQ(calls, (std::vector<std::string>{"another", "replaced"}));
    // A row an area adds after the handler is made counts.
    ctx.backKeyRows.add("Late", "test", [&] { calls.push_back("late"); });
    press("Late");
    EXPECT_EQ(calls.back(), "late");
}

TEST_F(BackKeyTest, TheSecondPressOnHomeSinceLaunchQuits) {
    press("HomeScreen");
    EXPECT_FALSE(t.runtime.quitRequested());
    press("SettingsScreen");  // closes the pop-up, not counted
    press("Selection");
    EXPECT_FALSE(t.runtime.quitRequested());
    // The count is not reset by the presses on other screens: this is the second on home, so it
    // quits although the two did not follow each other.
    press("HomeScreen");
    EXPECT_TRUE(t.runtime.quitRequested());
    EXPECT_EQ(root.backKey().exitCount(), 2);
}

TEST_F(BackKeyTest, IsIgnoredAndUncountedDuringTransitionsAndTheVictory) {
    writeFile(std::string(Transitions::kFolder) + Transitions::Transition_1, wipeBundle(12));
    Helper::currentScreen = "Selection";
    // True means the transition was accepted; its bundle still has to load, so the first press
    // below comes before it runs.
    ASSERT_TRUE(
        Transitions::showTransition(ctx, {.name = Transitions::Transition_1, .target = Scenes::HOMESCREEN}));
    // On this screen a press would normally count towards quitting, so a count of 0 shows that the
    // transition held it back.
    Helper::currentScreen = "HomeScreen";
    t.driver.back();  // the bundle is still on its way
    t.driver.back();  // the transition runs
    ASSERT_TRUE(ctx.screenChange.running());
    EXPECT_EQ(root.backKey().exitCount(), 0);
    while (ctx.activeTransition) frames(1);

    bool victory = true;
    // The hook reads the local variable by reference, so changing it below changes the answer. The
    // same press is ignored while it is true and reaches the session once it is false.
    ctx.hooks.victoryShowing = [&] { return victory; };
    press("GameScreen");
    EXPECT_TRUE(calls.empty());
    victory = false;
    press("GameScreen");
    EXPECT_EQ(calls, std::vector<std::string>{"path"});
    EXPECT_FALSE(t.runtime.quitRequested());
}

}  // namespace
}  // namespace apptest
