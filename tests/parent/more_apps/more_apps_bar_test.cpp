// The bar on the home screen's container: layout, taps through the link check, the web view's
// navigation rules, and removal.
#include <gtest/gtest.h>

#include "app/core/helper.h"
#include "app/core/utilities.h"
#include "app/parent/more_apps/dynamic_more_apps.h"
#include "runtime/backends/headless/headless.h"
#include "tests/parent/more_apps/feed_fixture.h"

namespace feedtest {
namespace {

// Puts a DynamicMoreApps bar on a real stage, fed by the loopback server, and records what leaves
// it. Links passed to the opener are collected in `opened`, and `web` stays null until the bar
// asks the factory for a view, so a test can tell "no page was made" from "a page is hidden".
struct BarRig : LoopbackFeed {
    explicit BarRig(const std::string& platform = "GP") {
        // The bar below takes a reference to `*apps`, so another platform's service must be in
        // place before the bar is built; swapping it later would leave the bar with a dangling
        // reference.
        if (platform != "GP") apps = std::make_unique<MoreApps>(*runtime, settings(), platform);
        Helper::setStageDimensions(*runtime->stage);
        home = rt::Container::create();
        runtime->stage->addChild(home);
        bar = std::make_unique<DynamicMoreApps>(
            ctx->rt, *apps,
            [this](const std::string& link) {
                opened.push_back(link);
                return true;
            },
            [this]() -> std::unique_ptr<rt::WebView> {
                auto view = std::make_unique<rt::RecordingWebView>();
                // A borrowed pointer: ownership goes to the bar with the returned unique_ptr.
                web = view.get();
                return view;
            });
    }
    // The bar's callbacks capture `this` and write to `opened` and `web`, which are declared after
    // `bar` and so would be destroyed before it. Resetting the bar here ends it while they still
    // exist.
    ~BarRig() { bar.reset(); }

    // Two icons of different heights, with the given links and types.
    void cacheTwo(FeedEntry first, FeedEntry second) {
        // The helper returns void because gtest's ASSERT macros need that. Two loaded images are
        // required, as the tests index both icons.
        serve("1", {std::move(first), std::move(second)});
        apps->init();
        ASSERT_TRUE(settle());
        ASSERT_EQ(apps->getLoadedImages().size(), 2u);
    }
    void tapIcon(std::size_t i) {
        // The tap goes to the icon's centre in stage coordinates, through the driver's input, so
        // whatever lies on the stage takes part as it would for a player. `at` throws if the bar
        // has fewer icons than the test expects.
        const auto b = bar->icons().at(i).icon->boundsIn(runtime->stage.get());
        driver.tap(rt::Point{b.x + b.width / 2, b.y + b.height / 2});
        driver.advanceFrames(2);
    }

    rt::HeadlessDriver driver{*runtime};
    rt::ContainerPtr home;
    std::unique_ptr<DynamicMoreApps> bar;
    std::vector<std::string> opened;
    rt::RecordingWebView* web = nullptr;
};

struct Bar : ::testing::Test, BarRig {};

// `scale` is text holding a fraction of the stage height: "0.1" on a 720 high stage gives an icon
// 72 high. With type "appstore" a tap hands `click` to the opener, and with "html" it loads
// `click` in the web view.
FeedEntry entry(std::string name, std::string scale, std::string type, std::string click) {
    FeedEntry e{std::move(name)};
    e.scale = std::move(scale);
    e.type = std::move(type);
    e.click = std::move(click);
    return e;
}

TEST_F(Bar, LayoutOfTwoIcons) {
    cacheTwo(entry("a.png", "0.1", "appstore", "https://a.example.org/"),
             entry("b.png", "0.15", "appstore", "https://b.example.org/"));
    bar->AddMoreApps(*home);
    driver.advanceFrames(40);  // the strip's scroll back to its start
    // With these sizes the panel is 144 high with its top at y 576, and its middle line is at 648.
    // The marker is 54 high and straddles the panel's top edge, from 549 to 603.
    const double W = 1280, H = 720, panelH = 0.2 * H;
    auto panel = bar->panel()->boundsIn(runtime->stage.get());
    EXPECT_NEAR(panel.width, W, 0.01);
    EXPECT_NEAR(panel.height, panelH, 0.01);
    EXPECT_NEAR(panel.x, 0, 0.01);
    EXPECT_NEAR(panel.y, H - panelH, 0.01);
    auto marker = bar->marker()->boundsIn(runtime->stage.get());
    EXPECT_NEAR(marker.height, 0.075 * H, 0.01);
    EXPECT_NEAR(marker.y + marker.height / 2, H - panelH, 0.01);
    // Drawn over the icons, so its label can be read.
    EXPECT_EQ(home->getChildIndex(bar->marker().get()), home->numChildren() - 1);

    auto a = bar->icons()[0].icon->boundsIn(runtime->stage.get());
    auto b = bar->icons()[1].icon->boundsIn(runtime->stage.get());
    EXPECT_NEAR(a.height, 0.1 * H, 0.01);
    EXPECT_NEAR(a.width, 2 * 0.1 * H, 0.01);  // the 40 x 20 art keeps its aspect
    EXPECT_NEAR(b.height, 0.15 * H, 0.01);
    EXPECT_NEAR(a.x, W / 40, 0.01);
    // The step to the next icon is 1.4 times the previous icon's width plus the 1/40 margin: 32 +
    // 1.4 * 144 + 32 = 265.6.
    EXPECT_NEAR(b.x, a.x + 1.4 * a.width + W / 40, 0.01);
    // Both centred on the panel's middle line.
    EXPECT_NEAR(a.y + a.height / 2, H - panelH / 2, 0.01);
    EXPECT_NEAR(b.y + b.height / 2, H - panelH / 2, 0.01);

    // A second build while the bar stands does nothing.
    const auto children = home->children().size();
    bar->AddMoreApps(*home);
    EXPECT_EQ(home->children().size(), children);
}

TEST_F(Bar, TapsOpenOnlyAllowedLinks) {
    cacheTwo(entry("a.png", "0.1", "appstore", "https://a.example.org/app"),
             entry("b.png", "0.1", "appstore", "javascript:alert(1)"));
    bar->AddMoreApps(*home);
    driver.advanceFrames(40);
    tapIcon(0);
    tapIcon(1);
    // Comparing the whole vector also proves that the first tap opened its link once, not twice.
    EXPECT_EQ(opened, std::vector<std::string>{"https://a.example.org/app"});
    EXPECT_TRUE(logged("MoreApps :: link refused: javascript:alert(1)"));
}

// Amazon is used because the market scheme is allowed for "GP" but not here, so that link can
// stand among the refused ones. A new rig is built for each link, so neither the cache nor `web`
// carries over.
TEST(MoreAppsBar, RefusedLinksNeverReachTheOpener) {
    for (const std::string link : {"file:///etc/passwd", "javascript:x", "data:text/html,x",
                                   "http://a.example.org/", "-x", "--version", "market://details?id=x"}) {
        SCOPED_TRACE(link);
        BarRig f("Amazon");
        // Both kinds of entry carry the link: a store tap and a page.
        f.server.route("/feed/versionInfo/test-bottombar_Amazon.txt", {200, "1"});
        // The routes are set by hand because the feed's file names end in the platform, here
        // `_Amazon`.
        f.server.route("/feed/xmlForThumbs/test-bottombar_Amazon.xml",
                       {200, listXml(f.server.url(), {entry("a.png", "0.1", "appstore", link),
                                                      entry("b.png", "0.1", "html", link)})});
        f.server.route("/icons/a.png", {200, png(40, 20)});
        f.server.route("/icons/b.png", {200, png(40, 20)});
        f.apps->init();
        ASSERT_TRUE(f.settle());
        // Both entries survive the download although their links are bad: the link is judged at
        // the tap, not when the list is read. Without this check the empty `opened` below could
        // simply mean that there were no icons.
        ASSERT_EQ(f.apps->getLoadedImages().size(), 2u);
        f.bar->AddMoreApps(*f.home);
        f.driver.advanceFrames(40);
        f.tapIcon(0);
        f.tapIcon(1);
        EXPECT_TRUE(f.opened.empty());
        // Still null, so a refused page link does not even create a view.
        EXPECT_EQ(f.web, nullptr);
    }
}

TEST_F(Bar, WebViewNavigationTable) {
    cacheTwo(entry("a.png", "0.1", "html", "https://a.example.org/page"),
             entry("b.png", "0.1", "html", "https://b.example.org/other"));
    bar->AddMoreApps(*home);
    driver.advanceFrames(40);
    EXPECT_EQ(web, nullptr) << "made only when a page is shown";
    tapIcon(1);
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->loaded, std::vector<std::string>{"https://b.example.org/other"});
    EXPECT_TRUE(web->shown());
    EXPECT_NEAR(web->area.width, 1280, 0.01);
    tapIcon(0);  // hidden under the page in a real view; each icon loads its own page
    EXPECT_EQ(web->loaded.back(), "https://a.example.org/page");

    const std::string host = "http://127.0.0.1";  // the feed's own host
    struct Row {
        std::string location;
        bool shownAfter;
        std::string store;  // opened, or empty
    };
    // The answer is Cancel for all rows; what differs is whether the page stays and whether a
    // store link opens. On the feed's host the page stays, and a well-formed asin becomes an amzn
    // link, while lower case or a trailing ";rm" opens nothing. Another host hides the page, also
    // when the feed's address is merely the start of its name or part of its path. The bare word
    // "back" hides it too, but "/back" on the feed's host is an ordinary path.
    const Row rows[] = {
        {host + "/app?asin=B00ABCDE12", true, "amzn://apps/android?asin=B00ABCDE12"},
        {host + "/app?asin=b00abcde12", true, ""},
        {host + "/app?asin=B00ABCDE12;rm", true, ""},
        {host + "/back", true, ""},
        {"https://evil.example.org/?asin=B00ABCDE12", false, ""},
        {"https://127.0.0.1.evil.example.org/?asin=B00ABCDE12", false, ""},
        {"https://evil.example.org/127.0.0.1?asin=B00ABCDE12", false, ""},
        {"back", false, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.location);
        opened.clear();
        // Shows the page again, since the previous row ended with it hidden; `opened` is cleared
        // first so that it holds this row's links alone.
        tapIcon(0);
        ASSERT_TRUE(web->shown());
        EXPECT_EQ(web->navigate(row.location), rt::WebView::Decision::Cancel);
        EXPECT_EQ(web->shown(), row.shownAfter);
        EXPECT_EQ(opened,
                  row.store.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.store});
        bar->hideWebView();
    }
    // The back key while the page shows only hides it.
    tapIcon(0);
    // The result says whether a page was there to hide. The back key relies on it to know if the
    // press has been used up.
    EXPECT_TRUE(bar->hideWebView());
    EXPECT_FALSE(web->shown());
    EXPECT_FALSE(bar->hideWebView());
}

TEST_F(Bar, RemovalAndRebuildWithoutDownloads) {
    cacheTwo(entry("a.png", "0.1", "html", "https://a.example.org/page"),
             entry("b.png", "0.1", "appstore", "https://b.example.org/"));
    bar->AddMoreApps(*home);
    driver.advanceFrames(40);
    tapIcon(0);
    ASSERT_NE(web, nullptr);
    // Counted before the bar is taken down; the same count at the end shows that the rebuild asked
    // the server for nothing and reused the images held by `apps`.
    const auto requests = server.paths().size();
    bar->destroy();
    EXPECT_FALSE(bar->standing());
    EXPECT_TRUE(home->children().empty());
    // The strip's scroll is looked up by name outside the bar, so it has to be unregistered there
    // as well.
    EXPECT_FALSE(Utilities::scroll(DynamicMoreApps::kScrollName));
    EXPECT_FALSE(bar->icons().size());
    // Taps on the old icons do nothing now.
    opened.clear();
    // The icon objects belong to the service's loaded images and outlive the bar. A listener left
    // on them would fire next to the one added by the rebuild, and one tap would open its link
    // twice.
    for (const auto& icon : apps->getLoadedImages())
        EXPECT_FALSE(icon.icon->hasListeners(rt::PointerType::Tap));

    bar->AddMoreApps(*home);
    driver.advanceFrames(40);
    EXPECT_TRUE(bar->standing());
    EXPECT_EQ(bar->icons().size(), 2u);
    tapIcon(1);
    EXPECT_EQ(opened, std::vector<std::string>{"https://b.example.org/"});
    EXPECT_EQ(server.paths().size(), requests);
}

}  // namespace
}  // namespace feedtest
