// The feed as the launched game wires it: from the parent settings (none by default) or a trial
// address, its links through the parent area's one opener, its pages in the platform's web view.
#include <gtest/gtest.h>

#include "app/core/app_context.h"
#include "app/core/helper.h"
#include "app/core/names.h"
#include "app/flow/launch.h"
#include "app/parent/more_apps/dynamic_more_apps.h"
#include "app/screens/homescreen.h"
#include "runtime/backends/headless/headless.h"
#include "runtime/net/curl_http_client.h"
#include "runtime/net/recording_http_client.h"
#include "tests/parent/more_apps/feed_server.h"
#include "tests/parent/parent_bundles.h"
#include "tests/support/demo_data.h"
#include "tests/support/demo_feed.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_runtime.h"

namespace feedtest {
namespace {

// Without realHttp, requests are only recorded and nothing goes out to the network. The platform
// is a recording one in both cases, so opened links can be read back and the casts in the tests
// hold.
rt::RuntimeOptions options(const rt::testing::TempDir& dir, bool realHttp) {
    rt::RuntimeOptions o;
    o.installDir = dir.path();
    o.storageDir = dir.path() / "storage";
    if (realHttp)
        o.makeHttp = [](rt::Log& log) { return std::make_unique<rt::CurlHttpClient>(log); };
    else
        o.makeHttp = [](rt::Log& log) { return std::make_unique<rt::RecordingHttpClient>(log); };
    o.makePlatform = [](rt::Log&) { return std::make_unique<rt::RecordingPlatform>(); };
    return o;
}

TEST(LaunchedFeed, NoneInTheSettingsMeansNoRequestAndOneLogLine) {
    rt::testing::TempDir dir;
    rt::Runtime runtime(options(dir, false));
    auto game = launchGame(runtime);
    rt::HeadlessDriver(runtime).advanceMs(2000);
    std::size_t said = 0;
    // Adds one for each matching line, so a message repeated on every frame would fail the test as
    // well as a missing one.
    for (const auto& line : runtime.log.lines())
        said += line.find("no feed address is set") != std::string::npos;
    EXPECT_EQ(said, 1u);
    EXPECT_TRUE(static_cast<rt::RecordingHttpClient&>(*runtime.http).requests().empty());
    EXPECT_FALSE(game->context().moreAppsBar->moreAppsReady());
}

TEST(LaunchedFeed, ATrialFeedOpensLinksThroughTheParentOpenerAndPagesInThePlatformView) {
    // Serves the demo folder as files, without routes, so the test runs on the feed as it lies
    // there.
    FeedServer server(std::filesystem::path(BRIMWICK_SOURCE_DIR) / "demo" / "feed");
    rt::testing::TempDir dir;
    // Written before the runtime is created on this folder; the gate that the taps open comes from
    // it.
    parenttest::writeGateBundle(dir.path());
    rt::Runtime runtime(options(dir, true));
    auto& platform = static_cast<rt::RecordingPlatform&>(*runtime.platform);
    rt::RecordingWebView* web = nullptr;
    // The view belongs to whoever calls the factory, and the test keeps only a plain pointer.
    // While "web" is null, no page view has been asked for.
    platform.makeWebView = [&]() -> std::unique_ptr<rt::WebView> {
        auto view = std::make_unique<rt::RecordingWebView>();
        web = view.get();
        return view;
    };
    auto game = launchGame(runtime, {server.url(), "", "Brimwick"});
    auto& bar = *game->context().moreAppsBar;
    // Real requests take wall-clock time, so the wait is bounded by the steady clock, and the
    // short sleep keeps the loop from spinning.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!bar.moreAppsReady() && std::chrono::steady_clock::now() < end) {
        runtime.tick(16);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(bar.moreAppsReady());

    // The bar's layout depends on the stage size, so this comes before addMoreAppsBar().
    Helper::setStageDimensions(*runtime.stage);
    auto home = rt::Container::create();
    runtime.stage->addChild(home);
    bar.addMoreAppsBar(*home);
    rt::HeadlessDriver driver(runtime);
    driver.advanceFrames(40);
    // The first icon ("appstore") and the third ("html"), at their centres on the bar.
    auto tapAt = [&](double x) {
        driver.tap(rt::Point{x, 720 - 0.1 * 720});
        driver.advanceFrames(2);
    };
    // A margin of 1280 / 40 = 32 plus half of the icon's 100.8 puts the centre at 82.4.
    const double first = 1280.0 / 40 + 0.14 * 720 / 2;
    // Each icon opens the parental gate first; the link goes out once it has been passed.
    tapAt(first);
    EXPECT_TRUE(platform.recordedLinks().opened.empty());
    parenttest::passGate(driver);
    EXPECT_EQ(platform.recordedLinks().opened,
              std::vector<std::string>{"https://www.example.org/apps/letters"});
    // The left edge of the second icon: 32 + 1.4 x 100.8 + 32 = 205.12.
    const double second = 1280.0 / 40 + 1.4 * 0.14 * 720 + 1280.0 / 40;
    // The second icon is 1.4 x 86.4 = 120.96 wide. With the margin and half of the third icon, the
    // centre is at 408.48.
    const double third = second + 1.4 * 0.12 * 720 + 1280.0 / 40 + 0.14 * 720 / 2;
    tapAt(third);
    EXPECT_EQ(web, nullptr);
    parenttest::passGate(driver);
    ASSERT_NE(web, nullptr);
    EXPECT_TRUE(web->shown());
    EXPECT_EQ(web->loaded, std::vector<std::string>{"https://www.example.org/apps/colours"});

    // The page's store link goes through the same opener, so only a build with that scheme opens it.
    const std::string store = "amzn://apps/android?asin=B00ABCDE12";
    // Cancel keeps the view on its page, and the same asin value turns up in the store link given
    // to the opener.
    EXPECT_EQ(web->navigate(server.url("/app?asin=B00ABCDE12")), rt::WebView::Decision::Cancel);
    EXPECT_TRUE(web->shown());
    const bool amazon = std::string(BRIMWICK_PLATFORM) == "Amazon";
    // Other builds must refuse the link, so their last opened link is still the one from the first
    // icon, and the refusal is logged.
    EXPECT_EQ(platform.recordedLinks().opened.back() == store, amazon);
    EXPECT_EQ(runtime.log.contains("Refused link: " + store), !amazon);
    bar.destroyMoreApps();
}

// The feed answers only once the home screen stands, so that the icons finish loading on it rather
// than before it comes.
TEST(LaunchedFeed, IconsThatFinishLoadingOnTheHomeScreenComeOntoItAtOnce) {
    const auto install = rt::testing::demoInstall();
    if (!std::filesystem::exists(install / "Brimwick_Data" / "GameSWFs" / "UI" / "IntroVideo.bwb"))
        GTEST_SKIP() << "no demo data in " << install;
    const std::string feed = "https://feed.example.org";
    rt::testing::TempDir storage;
    rt::Runtime runtime(rt::testing::TestRuntime::options(install, storage.path(), 1280, 720));
    // This client answers only when the test tells it to, which lets the test hold the feed back
    // until the home screen is up.
    auto& http = static_cast<rt::RecordingHttpClient&>(*runtime.http);
    rt::HeadlessDriver driver(runtime);
    auto game = launchGame(runtime, {feed, "", "Brimwick"});
    auto& ctx = game->context();
    // Measures its limit on the runtime's clock while it advances frames, and asks once more at
    // the end so that success on the last frame counts.
    auto until = [&](const std::function<bool()>& done, double limitMs) {
        const double deadline = runtime.now() + limitMs;
        while (!done() && runtime.now() < deadline) driver.advanceFrames(1);
        return done();
    };
    ASSERT_TRUE(
        until([&] { return Helper::currentScreen == names::screen::kHomeScreen && ctx.homescreen().shown(); },
              60'000));
    // Looks the panel up afresh on each call, since it may appear later and the home screen may
    // have no container yet.
    auto panel = [&] {
        const auto& home = ctx.homescreen().container();
        return home ? home->getChildByName(DynamicMoreApps::kPanel) : nullptr;
    };
    ASSERT_TRUE(ctx.moreAppsBar);
    // If the bar were ready or shown already, the checks below would pass without proving anything
    // about late loading.
    ASSERT_FALSE(ctx.moreAppsBar->moreAppsReady());
    ASSERT_EQ(panel(), nullptr);

    const bool ready = until(
        [&] {
            // Called on each round because the requests come in steps: the list and then the icons
            // are asked for only after earlier answers have arrived.
            rt::testing::answerFromDemoFeed(http, feed);
            return ctx.moreAppsBar->moreAppsReady();
        },
        10'000);
    ASSERT_TRUE(ready);
    // A single frame after the icons are ready has to be enough for the panel to appear.
    driver.advanceFrames(1);
    EXPECT_NE(panel(), nullptr);
}

}  // namespace
}  // namespace feedtest
