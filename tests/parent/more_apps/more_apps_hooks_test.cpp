// The service through the context's more-apps bar, as the app object and the home screen use it.
#include <gtest/gtest.h>

#include "app/core/helper.h"
#include "app/core/names.h"
#include "app/flow/back_key_handler.h"
#include "app/parent/more_apps/more_apps_hooks.h"
#include "runtime/backends/headless/headless.h"
#include "tests/parent/more_apps/feed_fixture.h"
#include "tests/parent/parent_bundles.h"

namespace feedtest {
namespace {

struct Hooks : ::testing::Test, LoopbackFeed {};

// Pressing back with a page open must be spent on hiding it. Two further presses are then needed
// to quit, so a first press that was wrongly counted would show up as a quit on the second.
TEST_F(Hooks, BackKeyHidesThePageAndNeverCountsTowardQuitting) {
    std::vector<FeedEntry> entries{{"a.png"}};
    entries[0].type = "html";
    serve("1", entries);
    parenttest::writeGateBundle(dir.path() / "install");
    rt::RecordingWebView* web = nullptr;
    // This fills `ctx->moreAppsBar`, so it has to run before the bar is dereferenced below.
    wireMoreApps(
        *ctx, settings(), "GP", [](const std::string&) { return true; },
        [&]() -> std::unique_ptr<rt::WebView> {
            auto view = std::make_unique<rt::RecordingWebView>();
            web = view.get();
            return view;
        });
    auto& bar = *ctx->moreAppsBar;
    bar.moreAppsInit();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Downloads progress as the runtime ticks. The deadline ends the loop if the feed never
    // becomes ready, and the ASSERT after it reports that.
    while (!bar.moreAppsReady() && std::chrono::steady_clock::now() < end) {
        runtime->tick(16);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(bar.moreAppsReady());
    Helper::setStageDimensions(*runtime->stage);
    auto home = rt::Container::create();
    runtime->stage->addChild(home);
    bar.addMoreAppsBar(*home);
    rt::HeadlessDriver driver(*runtime);
    driver.advanceFrames(40);
    // The point is (42, 648): the first icon starts at x 32, and the icons are centred on the
    // panel's middle line, 72 above the bottom edge.
    driver.tap(rt::Point{1280.0 / 40 + 10, 720 - 0.1 * 720});
    // The page opens once the parental gate has been passed.
    parenttest::passGate(driver);
    ASSERT_NE(web, nullptr);
    ASSERT_TRUE(web->shown());

    Helper::currentScreen = names::screen::kHomeScreen;
    BackKeyHandler back(*ctx);
    back.handle();
    EXPECT_FALSE(web->shown());
    EXPECT_FALSE(runtime->quitRequested());
    back.handle();
    EXPECT_FALSE(runtime->quitRequested());
    back.handle();
    EXPECT_TRUE(runtime->quitRequested());

    // Leaving the home screen takes the bar and the page away.
    bar.destroyMoreApps();
    EXPECT_TRUE(home->children().empty());
    // False means that no page is left to hide.
    EXPECT_FALSE(bar.hideMoreAppsPage());
}

}  // namespace
}  // namespace feedtest
