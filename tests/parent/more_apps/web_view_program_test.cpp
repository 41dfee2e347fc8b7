// The real page program on a display of its own (Xvfb): a page served on loopback follows its link,
// the navigation reaches the game, and the game's cancel keeps the link from being fetched.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "runtime/platform/companion_web_view.h"
#include "tests/parent/more_apps/feed_server.h"

extern char** environ;

namespace feedtest {
namespace {

std::filesystem::path onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string rest = path ? path : "";
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        const std::filesystem::path candidate = std::filesystem::path(rest.substr(0, colon)) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
    }
    return {};
}

// An X server in memory on a free display, for as long as the object lives.
class VirtualDisplay {
  public:
    explicit VirtualDisplay(const std::filesystem::path& xvfb) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        std::string program = xvfb.string(), fd = std::to_string(fds[1]);
        std::vector<std::string> args = {program, "-displayfd",  fd,          "-screen",
                                         "0",     "1280x720x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const bool started =
            ::posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv.data(), environ) == 0;
        ::close(fds[1]);
        if (started) {
            // The server writes its display number once it takes connections.
            pollfd p{fds[0], POLLIN, 0};
            std::string number;
            char c;
            while (::poll(&p, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
            if (!number.empty()) name_ = ":" + number;
        }
        ::close(fds[0]);
    }
    ~VirtualDisplay() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    const std::string& name() const { return name_; }

  private:
    pid_t pid_ = 0;
    std::string name_;
};

TEST(WebViewProgram, ReportsTheNavigationOfALoopbackPage) {
#ifndef BRIMWICK_WEB_VIEW_PROGRAM
    GTEST_SKIP() << "built without WebKitGTK (libwebkit2gtk-4.1-dev): no page program to test";
#else
    const std::filesystem::path program = BRIMWICK_WEB_VIEW_PROGRAM;
    if (::access(program.c_str(), X_OK) != 0) GTEST_SKIP() << "the page program " << program << " is missing";
    const auto xvfb = onPath("Xvfb");
    if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed (scripts/deps.sh --with-display installs it)";
    VirtualDisplay display(xvfb);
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
