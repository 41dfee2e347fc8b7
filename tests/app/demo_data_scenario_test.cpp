/*
 * Drives the app from its first frame on installed demo data and checks that the intro gives way
 * to the home screen exactly once, whether it is skipped or left to run. The fixture builds
 * runtime, context and root in that order, and a stage listener counts the announcements. The
 * tests step frames until a condition holds or a limit runs out. The second test then queries the
 * path data and plays the transitions on the same running app.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/core/app_context.h"
#include "app/core/app_data.h"
#include "app/core/helper.h"
#include "app/core/scenes.h"
#include "app/data/json_database.h"
#include "app/flow/app_root.h"
#include "app/flow/introvideo_handler.h"
#include "app/screens/transitions.h"
#include "tests/support/demo_data.h"
#include "tests/support/test_runtime.h"

namespace apptest {
namespace {

using rt::testing::demoInstall;

struct DemoScenarioTest : ::testing::Test {
    void SetUp() override {
        if (!std::filesystem::exists(demoInstall() / "Brimwick_Data/GameSWFs/UI/IntroVideo.bwb"))
            GTEST_SKIP() << "no demo data in " << demoInstall();
        t = std::make_unique<rt::testing::TestRuntime>(demoInstall());
        ctx = std::make_unique<AppContext>(t->runtime);
        root = std::make_unique<AppRoot>(*ctx);
        // Registered before the first frame, so an announcement made that early would be counted
        // too.
        t->runtime.stage->addEventListener(IntrovideoHandler::kShowHomeScreen, owner, [this] { ++homeSent; });
        root->firstFrame();
    }
    // Tests the condition before each frame, so one that already holds costs no frame; the final
    // call tells success from a spent limit.
    bool runUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) t->frames(1);
        return done();
    }

    // Members are destroyed in reverse order, so the root goes before the context it refers to,
    // and the context before the runtime.
    std::unique_ptr<rt::testing::TestRuntime> t;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<AppRoot> root;
    rt::Owner owner;
    int homeSent = 0;
};

TEST_F(DemoScenarioTest, SkippingTheIntroReachesShowHomeScreen) {
    ASSERT_TRUE(runUntil([] { return Helper::currentScreen == "IntroVideo"; }, 2000));
    ASSERT_TRUE(runUntil([&] { return t->driver.find("skipBtn") != nullptr; }, 400));
    EXPECT_EQ(homeSent, 0);
    ASSERT_TRUE(t->driver.tap("skipBtn"));
    // No frame runs between tap and check: the announcement comes within the tap itself.
    EXPECT_EQ(homeSent, 1);
    t->frames(100);
    EXPECT_EQ(homeSent, 1);
    EXPECT_FALSE(t->runtime.log.contains("Sound Not Found"));
}

TEST_F(DemoScenarioTest, WaitingForTheIntroReachesShowHomeScreenAndThePathDataAnswers) {
    ASSERT_TRUE(runUntil([&] { return homeSent > 0; }, 24 * 180));
    EXPECT_EQ(homeSent, 1);
    EXPECT_FALSE(t->runtime.log.contains("Sound Not Found"));
    AppData::CurrentSet = "Set_1";
    auto& db = ctx->jsonDatabase();
    ASSERT_TRUE(db.loaded());
    EXPECT_EQ(db.getWords(1), (std::vector<std::string>{"cap", "cab", "cub"}));
    EXPECT_EQ(db.getTransition(1), "Bear_Transition");
    EXPECT_EQ(db.getGameName(1), "Missing_BottlesAndFlowersAndPineapples");

    // Every transition of the demo data runs through to its second announcement.
    int overs = 0;
    t->runtime.stage->addEventListener(Transitions::Transition_Over, owner, [&] { ++overs; });
    for (std::string name :
         {Transitions::Transition_1, std::string("Fox_Transition"), std::string("Cat_Transition"),
          std::string("Bear_Transition"), std::string("Monkey_Transition"), std::string("Dog_Transition")}) {
        // Transition_1 already carries its extension; the other names are bare.
        if (name != Transitions::Transition_1) name += rt::kBundleExtension;
        overs = 0;
        ASSERT_TRUE(Transitions::showTransition(*ctx, {.name = name, .target = Scenes::HOMESCREEN})) << name;
        ASSERT_TRUE(runUntil([&] { return !ctx->activeTransition; }, 24 * 30)) << name;
        EXPECT_EQ(overs, 2) << name;
    }
    EXPECT_FALSE(t->runtime.log.contains("Sound Not Found"));
}

}  // namespace
}  // namespace apptest
