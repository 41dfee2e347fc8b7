// The real page program on a display of its own (Xvfb): a page served on loopback follows its link,
// the navigation reaches the game, and the game's cancel keeps the link from being fetched.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "runtime/platform/companion_web_view.h"
#include "tests/parent/more_apps/feed_server.h"
#include "tests/support/virtual_display.h"

namespace feedtest {
namespace {

TEST(WebViewProgram, ReportsTheNavigationOfALoopbackPage) {
#ifndef BRIMWICK_WEB_VIEW_PROGRAM
    GTEST_SKIP() << "built without WebKitGTK (libwebkit2gtk-4.1-dev): no page program to test";
#else
    const std::filesystem::path program = BRIMWICK_WEB_VIEW_PROGRAM;
    if (::access(program.c_str(), X_OK) != 0) GTEST_SKIP() << "the page program " << program << " is missing";
    const auto xvfb = rt::testing::onPath("Xvfb");
    if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed (scripts/deps.sh --with-display installs it)";
    rt::testing::VirtualDisplay display(xvfb);
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    ::setenv("DISPLAY", display.name().c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");

    FeedServer server;
    server.route("/page", {200,
                           "<!DOCTYPE html><html><body><a id=\"on\" href=\"/next?asin=B00ABCDE12\">on</a>"
                           "<script>document.getElementById('on').click();</script></body></html>"});
    server.route("/next", {200, "<!DOCTYPE html><html><body>next</body></html>"});

    rt::Log log;
    rt::CompanionWebView view(log, {program.string(), {}, {}, {}});
    std::vector<std::string> asked;
    view.onNavigation([&](const std::string& location) {
        asked.push_back(location);
        return rt::WebView::Decision::Cancel;
    });
    view.load(server.url("/page"));
    view.setViewArea({0, 0, 640, 480});
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (asked.empty() && view.running() && std::chrono::steady_clock::now() < end) {
        view.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(asked.size(), 1u) << "log: " << (log.lines().empty() ? "" : log.lines().back());
    // The game's own load is not asked about; the page's link is.
    EXPECT_EQ(asked[0], server.url("/next?asin=B00ABCDE12"));
    // Cancelled: the link is never fetched.
    for (int i = 0; i < 100; ++i) {
        view.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const auto paths = server.paths();
    EXPECT_NE(std::find(paths.begin(), paths.end(), "/page"), paths.end());
    EXPECT_TRUE(std::none_of(paths.begin(), paths.end(),
                             [](const std::string& p) { return p.rfind("/next", 0) == 0; }));
    const pid_t pid = view.pid();
    view.dispose();
    EXPECT_LT(::kill(pid, 0), 0);
#endif
}

}  // namespace
}  // namespace feedtest
