// The real page program on a display of its own (Xvfb): a page served on loopback follows its link,
// the navigation reaches the game, and the game's cancel keeps the link from being fetched.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "runtime/platform/companion_web_view.h"
#include "tests/parent/more_apps/feed_server.h"
#include "tests/support/virtual_display.h"

namespace feedtest {
namespace {

// The page program on its own Xvfb display, asking the game about every navigation it reports.
struct PageProgram {
    std::unique_ptr<rt::testing::VirtualDisplay> display;
    rt::Log log;
    std::unique_ptr<rt::CompanionWebView> view;
    std::vector<std::string> asked;
    std::string skip;

    PageProgram() {
#ifndef BRIMWICK_WEB_VIEW_PROGRAM
        skip = "built without WebKitGTK (libwebkit2gtk-4.1-dev): no page program to test";
#else
        const std::filesystem::path program = BRIMWICK_WEB_VIEW_PROGRAM;
        if (::access(program.c_str(), X_OK) != 0) {
            skip = "the page program " + program.string() + " is missing";
            return;
        }
        const auto xvfb = rt::testing::onPath("Xvfb");
        if (xvfb.empty()) {
            skip = "Xvfb is not installed (scripts/deps.sh --with-display installs it)";
            return;
        }
        display = std::make_unique<rt::testing::VirtualDisplay>(xvfb);
        if (display->name().empty()) return;
        ::setenv("DISPLAY", display->name().c_str(), 1);
        ::unsetenv("WAYLAND_DISPLAY");
        view = std::make_unique<rt::CompanionWebView>(
            log, rt::CompanionWebViewOptions{program.string(), {}, {}, {}});
        view->onNavigation([this](const std::string& location) {
            asked.push_back(location);
            return rt::WebView::Decision::Cancel;
        });
#endif
    }

    // Polls until `done` holds or 60 s have passed, then half a second more for anything late.
    void run(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && view->running() && std::chrono::steady_clock::now() < end) {
            view->poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        for (int i = 0; i < 100; ++i) {
            view->poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    std::string lastLog() const {
        return log.lines().empty() ? "" : log.lines().back();
    }
};

bool fetched(const FeedServer& server, const std::string& prefix) {
    const auto paths = server.paths();
    return std::any_of(paths.begin(), paths.end(),
                       [&](const std::string& p) { return p.rfind(prefix, 0) == 0; });
}

TEST(WebViewProgram, ReportsTheNavigationOfALoopbackPage) {
    PageProgram page;
    if (!page.skip.empty()) GTEST_SKIP() << page.skip;
    ASSERT_TRUE(page.view) << "Xvfb did not start";

    FeedServer server;
    server.route("/page", {200,
                           "<!DOCTYPE html><html><body><a id=\"on\" href=\"/next?asin=B00ABCDE12\">on</a>"
                           "<script>document.getElementById('on').click();</script></body></html>"});
    server.route("/next", {200, "<!DOCTYPE html><html><body>next</body></html>"});

    page.view->load(server.url("/page"));
    page.view->setViewArea({0, 0, 640, 480});
    page.run([&] { return !page.asked.empty(); });
    ASSERT_EQ(page.asked.size(), 1u) << "log: " << page.lastLog();
    // The game's own load is not asked about; the page's link is.
    EXPECT_EQ(page.asked[0], server.url("/next?asin=B00ABCDE12"));
    // Cancelled: the link is never fetched.
    EXPECT_TRUE(fetched(server, "/page"));
    EXPECT_FALSE(fetched(server, "/next"));
    const pid_t pid = page.view->pid();
    page.view->dispose();
    EXPECT_LT(::kill(pid, 0), 0);
}

// A frame is part of the page: it loads, moves on its own and is never reported; the page itself
// moving away by script still is, and is never shown.
TEST(WebViewProgram, FramesAreNotPageChanges) {
    PageProgram page;
    if (!page.skip.empty()) GTEST_SKIP() << page.skip;
    ASSERT_TRUE(page.view) << "Xvfb did not start";

    FeedServer server;
    server.route("/page",
                 {200,
                  "<!DOCTYPE html><html><body>page<iframe id=\"f\" src=\"/frame\"></iframe><script>"
                  "document.getElementById('f').onload = function() {"
                  "  if (frames[0].location.pathname == '/frame') frames[0].location = '/frame-next';"
                  "  else location.href = '/away';"
                  "};</script></body></html>"});
    server.route("/frame", {200, "<!DOCTYPE html><html><body>frame</body></html>"});
    server.route("/frame-next", {200, "<!DOCTYPE html><html><body>frame, next</body></html>"});
    server.route("/away", {200, "<!DOCTYPE html><html><body>away</body></html>"});

    page.view->load(server.url("/page"));
    page.view->setViewArea({0, 0, 640, 480});
    page.run([&] { return !page.asked.empty(); });
    EXPECT_TRUE(fetched(server, "/frame"));
    EXPECT_TRUE(fetched(server, "/frame-next"));
    ASSERT_EQ(page.asked, std::vector<std::string>{server.url("/away")}) << "log: " << page.lastLog();
    page.view->dispose();
}

}  // namespace
}  // namespace feedtest
