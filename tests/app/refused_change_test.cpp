/*
 * Checks what happens when a screen change is asked for but its transition bundle cannot be shown,
 * and how sounds behave when a game is left. Tests reach a screen with whole bundles, overwrite
 * them with broken ones, press something, and then expect the same screen to go on taking input.
 * Mending the bundles and pressing again must lead on. When only the character transition is
 * broken, the wipe has to take its place. The order matters: the bundles are broken after the
 * screen is reached, since getting there needs working transitions.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <tuple>

#include "app/core/app_data.h"
#include "app/core/helper.h"
#include "app/game/game_manager.h"
#include "app/screens/homescreen.h"
#include "app/screens/transitions.h"
#include "app/sound/sound_manager.h"
#include "tests/app/screens_fixture.h"
#include "tests/support/corner_fakes.h"

namespace apptest {
namespace {

using nlohmann::json;

// Built when used: the wipe's name is a static of another file.
std::string wipeFile() {
    return std::string(Transitions::kFolder) + Transitions::Transition_1;
}
const std::string kFoxFile = std::string(Transitions::kFolder) + "Fox_Transition" + rt::kBundleExtension;
const std::string kCharSound = std::string(AppData::SFXSound) + Transitions::kCharacterSound;
const std::string kWipeSound = std::string(AppData::SFXSound) + Transitions::kWipeSound;

// A transition bundle that exists but cannot be shown.
struct Breakage {
    // Also the source of the test's name, through nameOf(), so the texts must stay different from
    // each other.
    const char* what;
    std::string wipe;       // written as the wipe's bundle
    std::string character;  // written as the character transition's bundle
};

// Names the case when a test of it fails.
void PrintTo(const Breakage& c, std::ostream* os) {
    *os << c.what;
}

// The first kind fails while the file is parsed. The second parses as a bundle but holds only a
// clip named "clip", so the failure comes later, when the cover is looked for.
const Breakage kNotJson{"not a bundle", "not json {", "not json {"};
const Breakage kNoCover{"no cover clip", bundle(json::array({clipChild("clip", 1)})),
                        bundle(json::array({clipChild("clip", 1)}))};

struct RefusedChangeTest : ScreensFixture {
    // Breaks both bundles, because with one of them whole the change could still be shown by
    // falling back.
    void breakTransitions(const Breakage& b) {
        writeFile(wipeFile(), b.wipe);
        writeFile(kFoxFile, b.character);
    }
    // Uses the same lengths as the fixture's constructor, so a retry meets the bundles that every
    // test starts with.
    void mendTransitions() {
        writeFile(wipeFile(), wipeBundle(12));
        writeFile(kFoxFile, characterBundle(10));
    }
    // The tap or the back key ("<back>").
    void press(const std::string& what) {
        // A missed tap ends only this function. The failure is recorded, but the calling test runs
        // on.
        if (what == "<back>")
            t.driver.back();
        else
            ASSERT_TRUE(tap(what)) << what;
    }
};

struct AskCase {
    const char* what;
    // Brings the app to the screen under test while the transitions still work.
    std::function<void(RefusedChangeTest&)> reach;
    std::string ask;    // the press whose change fails
    std::string stays;  // the screen that must stay usable
    std::string retry;  // a press once the transition is whole again
    std::string leadsTo;
};

// Names the case when a test of it fails.
void PrintTo(const AskCase& c, std::ostream* os) {
    *os << c.what;
}

void reachHome(RefusedChangeTest& f) {
    f.launch();
}
// The assertions in these functions return from the function alone, which is why the test checks
// HasFatalFailure() after calling reach.
void reachSelection(RefusedChangeTest& f) {
    f.launch();
    ASSERT_TRUE(f.tap("HomeScreenContainer/playBtn"));
    ASSERT_TRUE(f.settle());
}
void reachPath(RefusedChangeTest& f) {
    f.toPath();
    f.ms(1000);  // the entry walk is over
}
void reachGame(RefusedChangeTest& f) {
    f.toGame(2);
}

class AskedChangeTest : public RefusedChangeTest,
                        public ::testing::WithParamInterface<std::tuple<AskCase, Breakage>> {};

// The failed change has to release everything the press had locked. For the path, star_2 is
// refused, the screen stays SubSelection, and the back key must then lead to Selection.
TEST_P(AskedChangeTest, AFailedTransitionLeavesTheScreenTakingTapsAndTheBackKey) {
    const auto& [c, b] = GetParam();
    c.reach(*this);
    if (HasFatalFailure()) return;
    breakTransitions(b);
    press(c.ask);
    ASSERT_TRUE(settle());
    // Proves that the change was tried and refused; a press that went unheard would leave the same
    // screen showing.
    EXPECT_TRUE(logged("Transition Loading_Screen.bwb not shown"));
    EXPECT_EQ(Helper::currentScreen, c.stays);
    // While a change is running further presses are ignored, so this has to be false again for the
    // retry to work.
    EXPECT_FALSE(ctx.screenChange.running());
    mendTransitions();
    press(c.retry);
    // Waits for the request separately from its arrival, so a dead button is reported as such and
    // not as a wrong screen.
    ASSERT_TRUE(runUntil([&] { return ctx.screenChange.pending(); }, 100)) << "the retry was not heard";
    ASSERT_TRUE(settle());
    EXPECT_EQ(Helper::currentScreen, c.leadsTo);
}

// Where a screen offers another way out, the retry mostly uses it, to show that the whole screen
// came back and not just the pressed button.
const AskCase kAskCases[] = {
    {"home: play, then play", reachHome, "HomeScreenContainer/playBtn", "HomeScreen",
     "HomeScreenContainer/playBtn", "Selection"},
    {"selection: a set, then back key", reachSelection, "SelectionScreen_Container/Set_1", "Selection",
     "<back>", "HomeScreen"},
    {"selection: back, then a set", reachSelection, "SelectionScreen_Container/backButton", "Selection",
     "SelectionScreen_Container/Set_1", "SubSelection"},
    {"path: a star, then back key", reachPath, "star_2", "SubSelection", "<back>", "Selection"},
    {"path: back, then a star", reachPath, "backButton", "SubSelection", "star_2", "GameScreen"},
    {"game: home, then home", reachGame, "backButton", "GameScreen", "backButton", "SubSelection"},
    {"game: next, then next", reachGame, "nextButton", "GameScreen", "nextButton", "SubSelection"},
};

// Letters and digits of a case's text, for the test's name.
std::string nameOf(std::string text) {
    // GoogleTest takes only letters, digits and underscores in a parameter's name, so "home: play,
    // then play" becomes "homeplaythenplay".
    std::string out;
    // The cast is needed because std::isalnum is undefined for negative values, which a plain char
    // can hold.
    for (char ch : text)
        if (std::isalnum(static_cast<unsigned char>(ch))) out += ch;
    return out;
}

// Combines seven presses with two kinds of breakage into 14 tests.
INSTANTIATE_TEST_SUITE_P(Cases, AskedChangeTest,
                         ::testing::Combine(::testing::ValuesIn(kAskCases),
                                            ::testing::Values(kNotJson, kNoCover)),
                         [](const auto& info) {
                             return nameOf(std::get<0>(info.param).what) + "_" +
                                    nameOf(std::get<1>(info.param).what);
                         });

class GameOverChangeTest : public RefusedChangeTest, public ::testing::WithParamInterface<Breakage> {};

TEST_P(GameOverChangeTest, ABrokenCharacterTransitionFallsBackToTheWipe) {
    const auto& b = GetParam();
    toGame(2);
    // Breaks the character bundle alone; the wipe stays whole, so there is something to fall back
    // to.
    writeFile(kFoxFile, b.character);
    game()->finish();
    // A transition can be active before its animation exists, so both are awaited before asking
    // which kind it is.
    ASSERT_TRUE(runUntil([&] { return ctx.activeTransition && ctx.activeTransition->animation(); }));
    EXPECT_TRUE(ctx.activeTransition->isWipe());
    ASSERT_TRUE(settle());
    EXPECT_TRUE(logged("Transition Fox_Transition.bwb not shown"));
    // The character's sound must wait until its bundle has proved usable; starting it with the
    // attempt would let it play over the wipe.
    EXPECT_EQ(startedCount(kCharSound), 0);
    EXPECT_EQ(startedCount(kWipeSound), 4);  // to the path, to the game, back, and this one
    EXPECT_EQ(Helper::currentScreen, "SubSelection");
    EXPECT_EQ(ctx.gameManager().currentGame(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, GameOverChangeTest, ::testing::Values(kNotJson, kNoCover),
                         [](const auto& info) { return nameOf(info.param.what); });

struct SettingsAfterRefusalCase {
    const char* what;
    double tapAtMs;  // after the home screen has loaded
};

// Names the case when a test of it fails.
void PrintTo(const SettingsAfterRefusalCase& c, std::ostream* os) {
    *os << c.what;
}

class SettingsAfterRefusalTest : public RefusedChangeTest,
                                 public ::testing::WithParamInterface<SettingsAfterRefusalCase> {};

// The button is due a fixed 1200 ms after the home screen loads, and a refused play must neither
// cancel nor postpone it. The two cases put the tap before and after that moment.
TEST_P(SettingsAfterRefusalTest, TheSettingsButtonComesAndTakesTapsAfterARefusedPlay) {
    const auto& c = GetParam();
    int settings = 0;
    rt::testing::fakeParentCorner(ctx).settings = [&] { ++settings; };
    launch();
    const double loaded = t.runtime.now();
    breakTransitions(kNotJson);
    ms(c.tapAtMs);
    ASSERT_TRUE(tap("HomeScreenContainer/playBtn"));
    ASSERT_TRUE(settle());
    ASSERT_EQ(Helper::currentScreen, "HomeScreen");
    // Still when it was due: 1200 ms after the load, not later for the refusal.
    const double due = loaded + Homescreen::kDelayMs;
    // Checks for absence 50 ms before the due time, but only if that moment still lies ahead. In
    // the 1500 ms case it has passed and the block is skipped.
    if (t.runtime.now() < due - 50) {
        ms(due - 50 - t.runtime.now());
        EXPECT_EQ(t.driver.find("SettingBtn"), nullptr) << c.what;
    }
    // Moves to 100 ms past the due time; the max keeps the wait from going negative when the clock
    // is already beyond it.
    ms(std::max(0.0, due + 100 - t.runtime.now()));
    ASSERT_NE(t.driver.find("SettingBtn"), nullptr) << c.what;
    ASSERT_TRUE(tap("SettingBtn"));
    EXPECT_EQ(settings, 1) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsAfterRefusalTest,
                         ::testing::Values(SettingsAfterRefusalCase{"tapped before the button came", 300},
                                           SettingsAfterRefusalCase{"tapped after it came", 1500}),
                         [](const auto& info) { return nameOf(info.param.what); });

struct ClickCase {
    const char* what;
    std::string press;
    const char* click;
};

// Names the case when a test of it fails.
void PrintTo(const ClickCase& c, std::ostream* os) {
    *os << c.what;
}

class LeavingClickTest : public RefusedChangeTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(LeavingClickTest, TheGamesSoundsStopButTheClickIsHeardUnderTheCover) {
    const auto& c = GetParam();
    // Long enough to outlast the wait for the cover, so silence means the voice was stopped and
    // not that it ran out.
    writeMp3("Brimwick_Data/MusicFiles/Word Sounds/cat.mp3", 3000);
    const std::string voice = std::string(AppData::WordSound) + "cat.mp3";
    const std::string click = std::string(AppData::OtherSound) + c.click;
    toGame(2);
    ctx.soundManager().playSound(voice);
    frames(1);
    // Without this check a voice that had failed to start would pass for one that was stopped.
    ASSERT_TRUE(playing(voice));
    ASSERT_TRUE(tap(c.press));
    ASSERT_TRUE(runUntil([&] { return ctx.activeTransition && ctx.activeTransition->animation(); }, 100));
    frames(1);
    // All three sounds are checked on one frame: leaving stops the game's own voice but must spare
    // the click started by the same press.
    EXPECT_FALSE(playing(voice)) << c.what;
    EXPECT_TRUE(playing(click)) << c.what;
    EXPECT_TRUE(playing(kWipeSound)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, LeavingClickTest,
                         ::testing::Values(ClickCase{"home", "backButton", GameManager::kHomeClick},
                                           ClickCase{"next", "nextButton", GameManager::kNextClick}),
                         [](const auto& info) { return nameOf(info.param.what); });

TEST_F(RefusedChangeTest, AGameOverStopsTheGamesSounds) {
    writeMp3("Brimwick_Data/MusicFiles/Word Sounds/cat.mp3", 3000);
    const std::string voice = std::string(AppData::WordSound) + "cat.mp3";
    toGame(2);
    ctx.soundManager().playSound(voice);
    frames(1);
    // Ends the game from inside, with no button pressed, so the character transition and its sound
    // are used here.
    game()->finish();
    ASSERT_TRUE(runUntil([&] { return ctx.activeTransition && ctx.activeTransition->animation(); }, 100));
    frames(1);
    EXPECT_FALSE(playing(voice));
    EXPECT_TRUE(playing(kCharSound));
}

TEST_F(RefusedChangeTest, AnAnimatedNextButtonKeepsPlaying) {
    json next = clipChild("nextButton", 8, json::array(), 100, 100);
    // Makes the clip run by itself. The game manager must not halt it when it puts the button on
    // screen.
    next["clip"]["stopped"] = false;
    writeFile(std::string(GameManager::kNextButtonBundle) + rt::kBundleExtension,
              bundle(json::array({next})));
    toGame(2);
    auto button = std::dynamic_pointer_cast<rt::Clip>(ctx.gameManager().nextButton());
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isPlaying());
    const int before = button->currentFrame();
    // At one step a frame, three steps through eight frames cannot land on the starting frame
    // again.
    frames(3);
    EXPECT_NE(button->currentFrame(), before);
}

}  // namespace
}  // namespace apptest
