/*
 * Tests the settings pop-up, the parental gate above it and the way both hand over to the rate
 * pop-up. The pop-ups form a stack: each notes the screen name it opened over and gives it back on
 * closing, and the back key closes the top one first. A gated button asks for the gate with an
 * action, which runs once a typed year passes the delayed check. Loading takes frames and the
 * check takes time, so the tests move a simulated clock between a tap and its result.
 */
#include <gtest/gtest.h>

#include "app/core/helper.h"
#include "app/core/names.h"
#include "app/parent/custom_rate_box.h"
#include "app/parent/parent_rules.h"
#include "app/parent/parental_gate_handler.h"
#include "app/parent/settings_handler.h"
#include "app/sound/sound_manager.h"
#include "tests/parent/parent_fixture.h"

namespace parenttest {
namespace {

namespace screen = names::screen;
using State = PopUpState;

struct SettingsTest : ParentFixture {
    SettingsHandler& settings() { return area().settings(); }
    ParentalGateHandler& gate() { return area().gate(); }
};

// One fixture runs all three platforms in turn, so each round also shows that the settings can be
// opened again after a close.
TEST_F(SettingsTest, OpensOverTheHomeScreenOnTheFrameOfThePlatform) {
    for (const char* platform : {"GP", "Amazon", "IOS"}) {
        Helper::currentPlatform = platform;
        openSettings();
        ASSERT_EQ(settings().state(), State::Open) << platform;
        EXPECT_EQ(Helper::currentScreen, screen::kSettingsScreen);
        EXPECT_EQ(settings().popup()->currentFrame(), std::string(platform) == "IOS" ? 1 : 2);
        // The last child index is the top of the display list, so nothing may cover the settings.
        EXPECT_EQ(t.runtime.stage->getChildIndex(settings().popup().get()),
                  t.runtime.stage->numChildren() - 1);
        settings().destroy();
        EXPECT_EQ(Helper::currentScreen, screen::kHomeScreen);
        EXPECT_EQ(settings().popup(), nullptr);
    }
}

TEST_F(SettingsTest, ButtonsByPlatform) {
    struct Case {
        const char* platform;
        const char* button;
        const char* opened;  // nullptr: nothing opened
        bool gate;
        int bubbles;
    } cases[] = {
        // Behind the gate everywhere: one sound for the gated tap, none again when the link opens.
        {"GP", "privacypolicy", "https://www.example.org/privacypolicy.php", true, 1},
        {"GP", "termsofservice", "https://www.example.org/terms_of_service.php", true, 1},
        {"Amazon", "privacypolicy", "https://www.example.org/privacypolicy.php", true, 1},
        {"Amazon", "termsofservice", "https://www.example.org/terms_of_service.php", true, 1},
        {"IOS", "privacypolicy", "https://www.example.org/privacypolicy.php", true, 1},
        {"IOS", "termsofservice", "https://www.example.org/terms_of_service.php", true, 1},
        // The rate pop-up's own actions hold the gate, so its button opens it at once.
        {"GP", "RateBtn", nullptr, false, 0},
        {"Amazon", "RateBtn", nullptr, false, 0},
        {"IOS", "RateBtn", nullptr, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.platform) + " " + c.button);
        Fresh<ParentFixture> f;
        Helper::currentPlatform = c.platform;
        f.openSettings();
        ASSERT_TRUE(f.tap(c.button));
        // Checked before any frame runs: the gate counts as not closed from the moment it is asked
        // for, even while it loads.
        EXPECT_EQ(f.area().gate().state() != State::Closed, c.gate);
        if (c.gate) {
            // The link must wait for the gate, so the tap alone opens nothing.
            EXPECT_TRUE(f.opened().empty());
            f.frames(2);
            EXPECT_EQ(Helper::currentScreen, screen::kParentalGate);
            f.type("1980");
            f.ms(ParentalGateHandler::kCheckDelayMs + 50);
            EXPECT_EQ(f.area().gate().state(), State::Closed);
        }
        if (c.opened) {
            EXPECT_EQ(f.opened(), std::vector<std::string>{c.opened});
            // The pop-up stays open beneath.
            EXPECT_EQ(f.area().settings().state(), State::Open);
            EXPECT_EQ(Helper::currentScreen, screen::kSettingsScreen);
        } else {
            EXPECT_TRUE(f.opened().empty());
            // The rate button closes the settings while the rate pop-up loads.
            EXPECT_EQ(f.area().settings().state(), State::Closed);
            // Not yet open, but no longer closed: the rate pop-up is loading at this point.
            EXPECT_NE(f.area().customRateBox().state(), State::Closed);
            EXPECT_EQ(f.sounds(SettingsHandler::kCloseSound), 1);
            f.frames(2);
            EXPECT_EQ(f.area().customRateBox().state(), State::Open);
            // The settings gave the home screen back before the rate pop-up noted its screen. Had
            // the order been reversed, closing the rate pop-up would lead to settings that are
            // gone.
            EXPECT_EQ(f.area().customRateBox().previousScreen(), screen::kHomeScreen);
        }
        // Read at the end, after any link has opened, so a second sound from the opening would be
        // counted too.
        EXPECT_EQ(f.sounds(SettingsHandler::kLinkSound), c.bubbles);
    }
}

TEST_F(SettingsTest, MusicSwitchedTwiceIsAsItWasAndSavedTwice) {
    openSettings();
    auto sound = std::dynamic_pointer_cast<rt::Clip>(settings().popup()->getChildByName("SoundBtn"));
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->currentFrame(), 1);
    ctx.soundManager().initSoundObjects();
    int saves = 0;
    // The hook sees the path of each file about to be renamed into place. It counts those named
    // after the music record, each match adding 1, so saves of other records do not disturb the
    // total.
    t.runtime.store.setBeforeRename([&](const std::filesystem::path& p) {
        saves += p.filename().string().find(SoundManager::kMusicRecord) != std::string::npos;
        return true;
    });
    tap("SoundBtn");
    EXPECT_FALSE(ctx.soundManager().GetBGSound());
    EXPECT_EQ(sound->currentFrame(), 2);
    EXPECT_EQ(t.runtime.store.get(SoundManager::kMusicRecord).value()["turnOn"], false);
    tap("SoundBtn");
    EXPECT_TRUE(ctx.soundManager().GetBGSound());
    EXPECT_EQ(sound->currentFrame(), 1);
    EXPECT_EQ(t.runtime.store.get(SoundManager::kMusicRecord).value()["turnOn"], true);
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(sounds(SettingsHandler::kSwitchSound), 2);
}

// Leaving a game replaces the sound manager while the parent area lives on.
TEST_F(SettingsTest, PopUpsPlayOnTheSoundManagerThatStands) {
    Helper::currentPlatform = "IOS";
    openSettings();
    ctx.soundManager().initSoundObjects();
    // The settings are already open when the manager is replaced. The taps that follow work only
    // if the pop-up asks the context for the manager each time instead of keeping the one it
    // opened with.
    ctx.destroySoundManager();
    ctx.soundManager().initSoundObjects();
    tap("SoundBtn");
    EXPECT_FALSE(ctx.soundManager().GetBGSound());
    EXPECT_EQ(sounds(SettingsHandler::kSwitchSound), 1);
    tap("RateBtn");
    frames(2);
    ASSERT_EQ(area().customRateBox().state(), State::Open);
    // Here the rate pop-up has to close, and click, right after the manager was destroyed.
    ctx.destroySoundManager();
    tap("CloseBtn");
    EXPECT_EQ(area().customRateBox().state(), State::Closed);
    // The tap and the close both click.
    EXPECT_EQ(sounds(CustomRateBox::kClickSound), 2);
}

TEST_F(SettingsTest, CloseControlsAndClosingTwice) {
    for (const char* control : {"cover", "CloseBtn"}) {
        openSettings();
        ASSERT_TRUE(tap(control)) << control;
        EXPECT_EQ(settings().state(), State::Closed);
        EXPECT_EQ(Helper::currentScreen, screen::kHomeScreen);
    }
    // One sound for each of the two closes; the extra destroy() below must leave the total at 2.
    EXPECT_EQ(sounds(SettingsHandler::kCloseSound), 2);
    settings().destroy();
    EXPECT_EQ(sounds(SettingsHandler::kCloseSound), 2);
    EXPECT_EQ(Helper::currentScreen, screen::kHomeScreen);
}

// The second show() comes during loading and the third once the pop-up is open, which are separate
// states to guard.
TEST_F(SettingsTest, ASecondRequestWhileLoadingOrOpenIsIgnored) {
    settings().show();
    settings().show();
    frames(2);
    settings().show();
    frames(2);
    int popups = 0;
    for (const auto& child : t.runtime.stage->children()) popups += child == settings().popup();
    EXPECT_EQ(popups, 1);
    // The loop above finds only the pop-up the handler knows. This count would also catch a second
    // one left on the stage.
    EXPECT_EQ(t.runtime.stage->numChildren(), 1);
}

// There are two ways to lose the screen during loading: a change that has been asked for but not
// finished, and a screen name that has already changed. Both must drop the pop-up.
TEST_F(SettingsTest, APopUpWhoseScreenWasLeftBeforeItLoadedIsDropped) {
    settings().show();
    // The child tapped play: the change is asked for before the pop-up has loaded.
    ctx.screenChange.ask();
    frames(2);
    EXPECT_EQ(settings().state(), State::Closed);
    EXPECT_EQ(t.runtime.stage->numChildren(), 0);
    EXPECT_EQ(Helper::currentScreen, screen::kHomeScreen);
    // Ends the pending change, so that the next part tests the changed name alone.
    ctx.screenChange.settle();

    settings().show();
    Helper::currentScreen = screen::kSelection;
    frames(2);
    EXPECT_EQ(settings().state(), State::Closed);
    // The dropped pop-up must not write the home screen back over the new name.
    EXPECT_EQ(Helper::currentScreen, screen::kSelection);
    // It can be asked for again.
    Helper::currentScreen = screen::kHomeScreen;
    openSettings();
    EXPECT_EQ(settings().state(), State::Open);
}

// Covers a bundle that is absent and then one that cannot be read. In both cases the handler ends
// closed, not stuck loading, so a later request is still taken.
TEST_F(SettingsTest, AMissingBundleShowsNothingAndMayBeAskedForAgain) {
    std::filesystem::remove(install() / (std::string(SettingsHandler::kBundle) + rt::kBundleExtension));
    openSettings();
    EXPECT_EQ(settings().state(), State::Closed);
    EXPECT_EQ(Helper::currentScreen, screen::kHomeScreen);
    writeFile(std::string(SettingsHandler::kBundle) + rt::kBundleExtension, "not a bundle");
    openSettings();
    EXPECT_EQ(settings().state(), State::Closed);
}

struct GateTest : SettingsTest {
    // Each gate test starts with the gate open over the settings and a privacy link waiting behind
    // it. The platform is set here because the fixture's constructor has already chosen GP. If the
    // gate did not open, the failed ASSERT keeps the test body from running.
    void SetUp() override {
        Helper::currentPlatform = "IOS";
        openSettings();
        tap("privacypolicy");
        frames(2);
        ASSERT_EQ(gate().state(), State::Open);
    }
    // n runs from 1 to 4. The cast to a reference throws if the child is not a text field.
    std::string field(int n) {
        auto box = std::dynamic_pointer_cast<rt::Container>(gate().gate()->getChildByName("AnsTxt"));
        return dynamic_cast<rt::TextField&>(*box->getChildByName("ans" + std::to_string(n))).text();
    }
};

TEST_F(GateTest, OpensWithEmptyFieldsAndTheBarHidden) {
    EXPECT_EQ(Helper::currentScreen, screen::kParentalGate);
    // The bundle fills these fields with a question mark, so empty text proves that the gate
    // cleared them.
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(field(n), "");
    EXPECT_FALSE(gate().gate()->getChildByName("bottombar")->visible());
}

TEST_F(GateTest, TypesDigitsLeftToRightAndAKeyWithoutADigitDoesNothing) {
    type("19");
    // The second character of nx is no digit, so the count stays at 2 and the third field stays
    // empty.
    tap("Numbers/nx");
    EXPECT_EQ(gate().count(), 2);
    EXPECT_EQ(gate().typed(), "19");
    EXPECT_EQ(field(1), "1");
    EXPECT_EQ(field(2), "9");
    EXPECT_EQ(field(3), "");
}

TEST_F(GateTest, ChecksASecondAfterTheFourthDigitAndTakesNoMoreKeys) {
    type("1980");
    EXPECT_TRUE(gate().checkPending());
    // A fifth digit during the wait is ignored, so the year being checked cannot change.
    type("5");
    EXPECT_EQ(gate().typed(), "1980");
    // Stops 100 ms short of the check, and the next step ends 100 ms past it, so both sides of the
    // delay are covered.
    ms(ParentalGateHandler::kCheckDelayMs - 100);
    EXPECT_TRUE(opened().empty());
    ms(200);
    EXPECT_EQ(opened(), std::vector<std::string>{"https://www.example.org/privacypolicy.php"});
    // Back to the settings beneath.
    EXPECT_EQ(gate().state(), State::Closed);
    EXPECT_EQ(Helper::currentScreen, screen::kSettingsScreen);
}

TEST_F(GateTest, AgesAroundTheLimitsOnTheInjectedYear) {
    // A fixed year keeps the ages exact whatever the real date is: the year typed is 2030 minus
    // the age.
    platform().yearValue = 2030;
    ParentConfig c;
    struct Case {
        int age;
        bool passes;
    } cases[] = {
        {c.gateMinAge - 1, false}, {c.gateMinAge, true}, {c.gateMaxAge, true}, {c.gateMaxAge + 1, false}};
    for (const auto& k : cases) {
        // A pass closes the gate and a failure leaves it open. The second row therefore types into
        // the gate the first row left, while the third and fourth have to ask for a new one.
        if (gate().state() == State::Closed) {
            tap("privacypolicy");
            frames(2);
        }
        // Links add up over the rows, so each row compares against the number before it.
        const auto before = opened().size();
        type(std::to_string(2030 - k.age));
        ms(ParentalGateHandler::kCheckDelayMs + 50);
        EXPECT_EQ(opened().size() - before, k.passes ? 1u : 0u) << k.age;
        EXPECT_EQ(gate().state() == State::Closed, k.passes) << k.age;
    }
}

// A failed year clears the digits but keeps the gate and its waiting action, so a correct year
// typed next still opens the link, once.
TEST_F(GateTest, FailThenPass) {
    type("2025");
    ms(ParentalGateHandler::kCheckDelayMs + 50);
    EXPECT_EQ(gate().state(), State::Open);
    EXPECT_EQ(gate().count(), 0);
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(field(n), "");
    EXPECT_TRUE(opened().empty());
    type("1970");
    ms(ParentalGateHandler::kCheckDelayMs + 50);
    EXPECT_EQ(opened().size(), 1u);
}

TEST_F(GateTest, CancelDuringTheWaitRunsNeitherCheckNorCallback) {
    type("1980");
    // Cancels partway through the wait, then runs well past the delay so that a check left pending
    // would show itself.
    ms(500);
    ASSERT_TRUE(tap("cancelBtn1"));
    ms(2000);
    EXPECT_TRUE(opened().empty());
    EXPECT_EQ(gate().state(), State::Closed);
    EXPECT_EQ(Helper::currentScreen, screen::kSettingsScreen);
    // Cancelling again does nothing.
    gate().CloseAndRemoveParentalGate();
    EXPECT_EQ(Helper::currentScreen, screen::kSettingsScreen);
    EXPECT_EQ(settings().state(), State::Open);
}

TEST_F(GateTest, ASecondGateWhileOneIsOpenIsIgnored) {
    bool called = false;
    // This second action must be dropped, not queued and not swapped in: the year typed below
    // opens the privacy link from SetUp and leaves called false.
    gate().AddParentalGate([&] { called = true; });
    frames(2);
    type("1980");
    ms(ParentalGateHandler::kCheckDelayMs + 50);
    EXPECT_FALSE(called);
    EXPECT_EQ(opened().size(), 1u);
}

// The back key closes what is on top and never counts toward quitting while a pop-up is open.
TEST_F(GateTest, BackKeyAfterGateCancel) {
    // The first press closes only the gate, and the settings beneath need a press of their own.
    backKey();
    EXPECT_EQ(gate().state(), State::Closed);
    EXPECT_EQ(Helper::currentScreen, screen::kSettingsScreen);
    backKey();
    EXPECT_EQ(settings().state(), State::Closed);
    EXPECT_EQ(Helper::currentScreen, screen::kHomeScreen);
    EXPECT_EQ(keys.exitCount(), 0);
    EXPECT_FALSE(t.runtime.quitRequested());
}

TEST_F(GateTest, BackKeyAfterGatePass) {
    type("1980");
    ms(ParentalGateHandler::kCheckDelayMs + 50);
    backKey();
    EXPECT_EQ(settings().state(), State::Closed);
    EXPECT_EQ(keys.exitCount(), 0);
    // With no pop-up left, this press is the first to count toward quitting.
    backKey();
    EXPECT_EQ(keys.exitCount(), 1);
}

TEST_F(GateTest, ClosingTheSettingsTakesTheGateWithIt) {
    settings().destroy();
    EXPECT_EQ(gate().state(), State::Closed);
    // The gate was opened over the settings, so giving back its own noted screen last would leave
    // the name of a closed pop-up here.
    EXPECT_EQ(Helper::currentScreen, screen::kHomeScreen);
    EXPECT_EQ(t.runtime.stage->numChildren(), 0);
}

TEST_F(SettingsTest, RateButtonToThePopUpAndBackKeys) {
    Helper::currentPlatform = "IOS";
    openSettings();
    tap("RateBtn");
    frames(2);
    ASSERT_EQ(area().customRateBox().state(), State::Open);
    EXPECT_EQ(Helper::currentScreen, screen::kRatingScreen);
    backKey();
    EXPECT_EQ(area().customRateBox().state(), State::Closed);
    // Back from the rate pop-up leads home and not to the settings, which closed when the rate
    // button was tapped.
    EXPECT_EQ(Helper::currentScreen, screen::kHomeScreen);
    EXPECT_EQ(keys.exitCount(), 0);
    EXPECT_EQ(t.runtime.stage->numChildren(), 0);
}

}  // namespace
}  // namespace parenttest
