// The demo feed in demo/feed/, served from its folder as any static server would, fills the bar.
#include <gtest/gtest.h>

#include "app/core/helper.h"
#include "app/parent/more_apps/dynamic_more_apps.h"
#include "runtime/backends/headless/headless.h"
#include "runtime/net/curl_http_client.h"
#include "tests/parent/more_apps/feed_fixture.h"

namespace feedtest {
namespace {

TEST(DemoFeed, ServedFromItsFolderFillsTheBar) {
    for (const std::string platform : {"GP", "Amazon", "IOS"}) {
        SCOPED_TRACE(platform);
        FeedServer server(std::filesystem::path(BRIMWICK_SOURCE_DIR) / "demo" / "feed");
        // A new folder for each platform, so nothing stored by the one before can fill the bar in
        // place of a download.
        rt::testing::TempDir dir;
        rt::RuntimeOptions o;
        o.installDir = dir.path();
        o.storageDir = dir.path() / "storage";
        // The real HTTP client, so the feed takes the whole way from the server to the bar.
        o.makeHttp = [](rt::Log& log) { return std::make_unique<rt::CurlHttpClient>(log); };
        rt::Runtime runtime(std::move(o));
        AppContext ctx(runtime);
        Helper::setStageDimensions(*runtime.stage);
        MoreApps apps(runtime, {server.url(), "", "Brimwick"}, platform);
        apps.init();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The transfers run in real time while tick(16) moves the app's own, so the limit goes by
        // the steady clock. Running out of time just ends the loop; the count of images below then
        // fails the test.
        while ((apps.updating() || apps.loading() || !apps.isLoadingDone()) &&
               std::chrono::steady_clock::now() < end) {
            runtime.tick(16);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(apps.getLoadedImages().size(), 3u);
        EXPECT_EQ(apps.getLoadedImages()[2].data.type, "html");

        std::vector<std::string> opened;
        // The bar receives the view itself, and this pointer merely looks at it. It stays null
        // until a web view is asked for, hence the ASSERT before it is used.
        rt::RecordingWebView* web = nullptr;
        DynamicMoreApps bar(
            ctx.rt, apps,
            [&](const std::string& link) {
                opened.push_back(link);
                return true;
            },
            [&]() -> std::unique_ptr<rt::WebView> {
                auto view = std::make_unique<rt::RecordingWebView>();
                web = view.get();
                return view;
            });
        auto home = rt::Container::create();
        runtime.stage->addChild(home);
        bar.AddMoreApps(*home);
        rt::HeadlessDriver driver(runtime);
        driver.advanceFrames(40);
        // One icon of each way to open: the first goes out through the link callback, the third is
        // of type html and must load in the web view.
        for (std::size_t i : {0u, 2u}) {
            // The centre of the icon in stage coordinates, wherever the bar has put it.
            const auto b = bar.icons()[i].icon->boundsIn(runtime.stage.get());
            driver.tap(rt::Point{b.x + b.width / 2, b.y + b.height / 2});
            driver.advanceFrames(2);
        }
        EXPECT_EQ(opened, std::vector<std::string>{"https://www.example.org/apps/letters"});
        ASSERT_NE(web, nullptr);
        EXPECT_TRUE(web->shown());
        EXPECT_EQ(web->loaded, std::vector<std::string>{"https://www.example.org/apps/colours"});
    }
}

}  // namespace
}  // namespace feedtest
