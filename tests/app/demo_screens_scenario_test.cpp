#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/core/app_data.h"
#include "app/core/helper.h"
#include "app/flow/app_root.h"
#include "app/game/game_kit.h"
#include "app/game/game_manager.h"
#include "app/game/game_registry.h"
#include "app/screens/selection_screen.h"
#include "app/screens/sub_selection_screen.h"
#include "app/screens/transitions.h"
#include "tests/app/screens_fixture.h"
#include "tests/support/demo_data.h"
#include "tests/support/test_runtime.h"

namespace apptest {
namespace {

using rt::testing::demoInstall;

// The road from the home screen into a set's games on the demo data, with a test game standing in for
// the games that are not built yet.
struct DemoScreensTest : ::testing::Test {
    // A skip here leaves the pointers null, which does no harm because the framework does not run
    // the body of a test skipped in SetUp.
    void SetUp() override {
        const auto data = demoInstall() / "Brimwick_Data";
        for (const char* f :
             {"HomeScreen.bwb", "SelectionScreen.bwb", "Set_1_SubSelection.bwb", "Set_5_SubSelection.bwb",
              "GameSWFs/NextButton.bwb", "GameSWFs/UI/IntroVideo.bwb"})
            if (!std::filesystem::exists(data / f)) GTEST_SKIP() << "no " << f << " in " << data;
        // The event list is shared between tests, so entries of an earlier one have to go first.
        gameEvents().clear();
        t = std::make_unique<rt::testing::TestRuntime>(demoInstall());
        ctx = std::make_unique<AppContext>(t->runtime);
        // The factory captures the name by value, because it runs long after this loop variable is
        // gone. The factories are swapped before the root exists, so no screen can open a game
        // made by an earlier one.
        for (const std::string& name : ctx->gameRegistry().names())
            ctx->gameRegistry().add(name,
                                    [name](const GameKit& c) { return std::make_unique<TestGame>(c, name); });
        root = std::make_unique<AppRoot>(*ctx);
        root->firstFrame();
    }
    // The default limit is 24 * 120 = 2880 frames; a condition that holds at once steps none.
    bool runUntil(const std::function<bool()>& done, int limit = 24 * 120) {
        for (int i = 0; i < limit && !done(); ++i) t->frames(1);
        return done();
    }
    bool idle() { return !ctx->screenChange.pending() && !ctx->activeTransition; }
    // Null when no game is open, and also when the open one is not a TestGame, so callers test it
    // before use.
    TestGame* game() { return dynamic_cast<TestGame*>(ctx->gameManager().currentGame()); }
    // The name alone is not enough: it can change while a cover is still on the screen, so this
    // also waits until nothing is pending or running.
    bool on(const char* screen) {
        return runUntil([&] { return Helper::currentScreen == screen && idle(); });
    }

    std::unique_ptr<rt::testing::TestRuntime> t;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<AppRoot> root;
};

TEST_F(DemoScreensTest, FromHomeThroughTheSetsIntoAStarAndOnByItself) {
    ASSERT_TRUE(runUntil([&] { return t->driver.find("skipBtn") != nullptr; }));
    ASSERT_TRUE(t->driver.tap("skipBtn"));
    ASSERT_TRUE(on("HomeScreen"));
    t->driver.advanceMs(1300);
    EXPECT_NE(t->driver.find("SettingBtn"), nullptr);
    ASSERT_TRUE(t->driver.tap("playBtn"));
    ASSERT_TRUE(runUntil([&] { return ctx->screenChange.pending(); }));
    ASSERT_TRUE(on("Selection"));
    ASSERT_TRUE(t->driver.tap("Set_1"));
    EXPECT_EQ(AppData::CurrentSet, "Set_1");
    ASSERT_TRUE(on("SubSelection"));
    t->driver.advanceMs(1000);
    ASSERT_TRUE(t->driver.tap("star_0"));
    ASSERT_TRUE(runUntil([&] { return game() && game()->started() && idle(); }));
    EXPECT_EQ(Helper::currentScreen, "GameScreen");
    EXPECT_EQ(ctx->runningEntry.index, 0);
    game()->finish();
    // The character transition, then the walk to star 1 and its game.
    ASSERT_TRUE(
        runUntil([&] { return game() && game()->started() && idle() && ctx->runningEntry.index == 1; }));
    auto record = t->runtime.store.get("Brimwick");
    ASSERT_TRUE(record);
    // Star 0 was finished, so CurrentPoint is 0. The character has since walked to star 1, and
    // PathProgress has moved from the finished star to the one after it.
    EXPECT_EQ((*record)["Set_1"]["CurrentPoint"], 0);
    EXPECT_EQ((*record)["Set_1"]["CharacterIsAt"], 1);
    EXPECT_EQ((*record)["Set_1"]["PathProgress"], 1);
    // Home, back, back: the set selection again, and a set further along the strip.
    t->driver.back();
    ASSERT_TRUE(on("SubSelection"));
    t->driver.back();
    ASSERT_TRUE(on("Selection"));
    // The strip is wider than the screen: a drag moves it, then Set_5 is brought into view.
    auto& selection = ctx->selectionScreen();
    // Dragging 300 units to the left must give a positive scroll offset; the wait lets the strip
    // come to rest before it is read.
    t->driver.drag(rt::Point{1000, 360}, rt::Point{700, 360});
    t->driver.advanceMs(2000);
    ASSERT_GT(selection.scroller()->scrollX(), 0);
    auto* set5 = t->driver.find("Set_5");
    ASSERT_TRUE(set5);
    // Puts the button 100 units from the left edge, where a tap can reach it.
    selection.scroller()->scrollTo(set5->x() - 100, 0);
    ASSERT_TRUE(t->driver.tap("Set_5"));
    ASSERT_TRUE(on("SubSelection"));
    EXPECT_EQ(AppData::CurrentSet, "Set_5");
    // The offset kept when the selection was left. Coming back must restore it, which the
    // comparison after the back press checks.
    const double point = selection.ScrollPoint.x;
    EXPECT_GT(point, 0);
    t->driver.back();
    ASSERT_TRUE(on("Selection"));
    t->driver.advanceMs(500);
    EXPECT_NEAR(selection.scroller()->scrollX(), point, 1e-6);
    for (const auto& line : t->runtime.log.lines()) {
        EXPECT_EQ(line.find("Sound Not Found"), std::string::npos) << line;
        EXPECT_EQ(line.find("lacks"), std::string::npos) << line;
    }
}

// Each way along the road, sampled every 10 ms from the press until the last screen stands: the name
// goes from the old screen's straight to the next one's, never blank in between (a back press must
// always find a screen).
enum class Start { Home, Selection, Path, Game };
// Finish ends the game from inside, as a played round would; the others are taps or the back key.
enum class Press { Play, Set, Star, Back, HomeButton, Next, Finish };

struct RoadCase {
    const char* what;
    Start start;
    Press press;
    std::vector<std::string> names;  // the names seen, each run of samples once
};

// Found by the test framework through the argument's type, so a failure prints the case name
// instead of raw bytes.
void PrintTo(const RoadCase& c, std::ostream* os) {
    *os << c.what;
}

struct RoadNamesTest : DemoScreensTest, ::testing::WithParamInterface<RoadCase> {
    // Each start is a prefix of one road, hence the early returns. A failed ASSERT leaves only
    // this function, so the caller has to check HasFatalFailure before going on.
    void reach(Start start) {
        ASSERT_TRUE(runUntil([&] { return t->driver.find("skipBtn") != nullptr; }));
        ASSERT_TRUE(t->driver.tap("skipBtn"));
        ASSERT_TRUE(on("HomeScreen"));
        t->driver.advanceMs(1300);
        if (start == Start::Home) return;
        ASSERT_TRUE(t->driver.tap("playBtn"));
        ASSERT_TRUE(on("Selection"));
        if (start == Start::Selection) return;
        ASSERT_TRUE(t->driver.tap("Set_1"));
        ASSERT_TRUE(on("SubSelection"));
        t->driver.advanceMs(1000);
        if (start == Start::Path) return;
        ASSERT_TRUE(t->driver.tap("star_0"));
        ASSERT_TRUE(runUntil([&] { return game() && game()->started() && idle(); }));
    }
    void press(Press p) {
        switch (p) {
            case Press::Play:
                ASSERT_TRUE(t->driver.tap("playBtn"));
                break;
            case Press::Set:
                ASSERT_TRUE(t->driver.tap("Set_1"));
                break;
            case Press::Star:
                ASSERT_TRUE(t->driver.tap("star_0"));
                break;
            case Press::Back:
                t->driver.back();
                break;
            case Press::HomeButton:
                ASSERT_TRUE(t->driver.tap("backButton"));
                break;
            case Press::Next:
                ASSERT_TRUE(t->driver.tap("nextButton"));
                break;
            case Press::Finish:
                game()->finish();
                break;
        }
    }
    // A game screen counts as reached only once its game has started; for the other screens the
    // name and an idle app are enough.
    bool arrived(const std::string& last) {
        if (Helper::currentScreen != last || !idle()) return false;
        return last != "GameScreen" || (game() && game()->started());
    }
};

TEST_P(RoadNamesTest, TheScreenNameNeverGoesBlankOnTheWay) {
    const auto& c = GetParam();
    reach(c.start);
    if (HasFatalFailure()) return;
    ASSERT_EQ(Helper::currentScreen, c.names.front());
    press(c.press);
    if (HasFatalFailure()) return;
    // Taken right after the press, so a name that the press changes at once would show up as a
    // wrong first entry.
    std::vector<std::string> seen{Helper::currentScreen};
    int samples = 0;
    bool left = false;  // the way has begun: a later idle stand on the last name ends the sampling
    for (; samples < 100 * 60; ++samples) {
        t->driver.advanceMs(10);
        // Only changes are stored. A blank moment would add an empty string between two names and
        // make the final comparison fail.
        if (Helper::currentScreen != seen.back()) seen.push_back(Helper::currentScreen);
        left = left || !idle();
        // Finishing a game leads from GameScreen over SubSelection to GameScreen, so the last name
        // is also the first. Without the two extra conditions the loop would stop at its first
        // sample; with them it goes on until the app has been busy and three names are seen. The
        // limit is 6000 samples, or 60 seconds of app time.
        if (left && seen.size() >= c.names.size() && arrived(c.names.back())) break;
    }
    EXPECT_EQ(seen, c.names) << "after " << samples << " samples";
}

// The case names become part of the test names, which may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Ways, RoadNamesTest,
    ::testing::Values(
        RoadCase{"home_to_selection", Start::Home, Press::Play, {"HomeScreen", "Selection"}},
        RoadCase{"selection_to_path", Start::Selection, Press::Set, {"Selection", "SubSelection"}},
        RoadCase{"path_to_game", Start::Path, Press::Star, {"SubSelection", "GameScreen"}},
        RoadCase{
            "game_to_path_by_home_button", Start::Game, Press::HomeButton, {"GameScreen", "SubSelection"}},
        RoadCase{"game_to_path_by_back_key", Start::Game, Press::Back, {"GameScreen", "SubSelection"}},
        RoadCase{"game_over_to_path_and_on",
                 Start::Game,
                 Press::Finish,
                 {"GameScreen", "SubSelection", "GameScreen"}},
        RoadCase{
            "next_to_path_and_on", Start::Game, Press::Next, {"GameScreen", "SubSelection", "GameScreen"}},
        RoadCase{"path_back_to_selection", Start::Path, Press::Back, {"SubSelection", "Selection"}},
        RoadCase{"selection_back_to_home", Start::Selection, Press::Back, {"Selection", "HomeScreen"}}),
    [](const ::testing::TestParamInfo<RoadCase>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace apptest
