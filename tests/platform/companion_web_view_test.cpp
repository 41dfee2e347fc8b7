// The game's side of the page program, against a stand-in program: started only for a page, every
// report read strictly and answered, the program's end noticed, and nothing left running.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <thread>

#include "runtime/platform/companion_web_view.h"
#include "tests/support/temp_dir.h"

namespace {

// Holds what the view's callbacks touch. Each test creates its view as a local, so the view ends
// before the counter and the folder it uses.
struct CompanionWebViewTest : ::testing::Test {
    rt::CompanionWebViewOptions options(std::vector<std::string> extra = {}) {
        rt::CompanionWebViewOptions o;
        o.program = FAKE_PAGE_PROGRAM;
        o.arguments = {heardFile().string()};
        o.arguments.insert(o.arguments.end(), extra.begin(), extra.end());
        // The shift by 100 and 50 makes converted areas recognisable: {10, 20, 300, 200} has to
        // arrive as "area 110 70 300 200".
        o.toScreen = [](rt::Rect r) { return rt::Rect{r.x + 100, r.y + 50, r.width, r.height}; };
        o.onBack = [this] { ++backs; };
        return o;
    }
    std::filesystem::path heardFile() const { return dir.path() / "heard.txt"; }
    // What the stand-in was sent, line by line.
    std::vector<std::string> heard() const {
        std::ifstream in(heardFile());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // Polls as the game's ticks would, until `done` or 10 s.
    template <typename F>
    bool pollUntil(rt::CompanionWebView& view, F done) {
        // Reports are handled inside poll(), so waiting without it would get nowhere. The
        // condition is evaluated once more at the end and must therefore have no side effects.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < end) {
            view.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    // True once the process has ended and been reaped. ECHILD means no child is left to wait for,
    // and ESRCH that the process no longer exists; a zombie would still answer kill(pid, 0). Each
    // errno is read before the next call can overwrite it.
    static bool gone(pid_t pid) {
        return ::waitpid(pid, nullptr, WNOHANG) < 0 && errno == ECHILD && ::kill(pid, 0) < 0 &&
               errno == ESRCH;
    }

    rt::testing::TempDir dir;
    rt::Log log;
    int backs = 0;
};

// Commands are lines with fields parted by spaces, so an address with a space or line break would
// not arrive as one field. Setting an area or polling must not start the program either.
TEST_F(CompanionWebViewTest, StartsOnlyForAPageWhoseAddressIsOneField) {
    rt::CompanionWebView view(log, options());
    view.setViewArea({0, 0, 640, 480});
    view.poll();
    EXPECT_FALSE(view.running());
    for (const std::string bad : {"", "-x", "--help", "https://a.example.org/ b", "https://a.example.org/\n",
                                  "https://a.example.org/\xc3\xa9"}) {
        view.load(bad);
        EXPECT_FALSE(view.running()) << bad;
    }
    EXPECT_TRUE(log.contains("Web view: page address refused"));
    EXPECT_FALSE(std::filesystem::exists(heardFile()));
}

TEST_F(CompanionWebViewTest, NavigationsAreAskedAboutAndNonsenseIsDropped) {
    rt::CompanionWebView view(log, options());
    std::vector<std::string> asked;
    view.onNavigation([&](const std::string& location) {
        asked.push_back(location);
        // Allows the first navigation and cancels the second, so both answers appear in what the
        // program heard.
        return asked.size() == 1 ? rt::WebView::Decision::Allow : rt::WebView::Decision::Cancel;
    });
    view.setViewArea({10, 20, 300, 200});
    view.load("http://127.0.0.1/one");
    ASSERT_TRUE(view.running());
    ASSERT_TRUE(pollUntil(view, [&] { return asked.size() == 1; }));
    // Loading only after the first navigation was handled keeps the order of the lines below
    // fixed.
    view.load("http://127.0.0.1/two");
    ASSERT_TRUE(pollUntil(view, [&] { return asked.size() == 2; }));
    view.setViewArea({});
    view.setViewArea({});  // the same area twice is sent once
    ASSERT_TRUE(pollUntil(view, [&] { return heard().size() == 6; })) << heard().size();
    EXPECT_EQ(asked, (std::vector<std::string>{"http://127.0.0.1/one#next", "http://127.0.0.1/two#next"}));
    // The area was set before the load but follows it, as no program was running until then. The
    // empty area is sent as plain zeros, without the shift by 100 and 50.
    EXPECT_EQ(heard(),
              (std::vector<std::string>{"load http://127.0.0.1/one", "area 110 70 300 200", "answer 1 allow",
                                        "load http://127.0.0.1/two", "answer 2 cancel", "area 0 0 0 0"}));
    // Two rounds of three bad lines: five are logged, the rest dropped quietly.
    EXPECT_TRUE(log.contains("Web view: report dropped: \"hello\""));
    EXPECT_TRUE(log.contains("Web view: report dropped: an overlong line"));
    std::size_t logged = 0;
    for (const auto& line : log.lines()) logged += line.find("report dropped") != std::string::npos;
    EXPECT_EQ(logged, 5u);

    const pid_t pid = view.pid();
    view.dispose();
    EXPECT_FALSE(view.running());
    EXPECT_TRUE(gone(pid));
}

// The program waits for an answer to every navigation, so one is sent even without a handler. The
// three lines are the load, the area and that answer.
TEST_F(CompanionWebViewTest, WithoutAHandlerANavigationIsCancelled) {
    rt::CompanionWebView view(log, options());
    view.load("http://127.0.0.1/p");
    ASSERT_TRUE(pollUntil(view, [&] { return heard().size() == 3; }));
    EXPECT_EQ(heard().back(), "answer 1 cancel");
}

TEST_F(CompanionWebViewTest, TheBackKeyOfThePageReachesTheGame) {
    rt::CompanionWebView view(log, options());
    view.load("http://127.0.0.1/back");
    ASSERT_TRUE(pollUntil(view, [&] { return backs == 1; }));
}

TEST_F(CompanionWebViewTest, AProgramThatEndsIsNoticedAndTheNextPageStartsItAgain) {
    rt::CompanionWebView view(log, options());
    view.setViewArea({0, 0, 10, 10});
    view.load("http://127.0.0.1/exit");
    const pid_t first = view.pid();
    ASSERT_TRUE(pollUntil(view, [&] { return !view.running(); }));
    EXPECT_TRUE(log.contains("Web view: its program has ended"));
    EXPECT_TRUE(gone(first));
    // Sending to it meanwhile neither blocks nor raises a signal.
    view.setViewArea({0, 0, 20, 20});

    std::vector<std::string> asked;
    view.onNavigation([&](const std::string& location) {
        asked.push_back(location);
        return rt::WebView::Decision::Cancel;
    });
    view.load("http://127.0.0.1/again");
    ASSERT_TRUE(view.running());
    EXPECT_NE(view.pid(), first);
    ASSERT_TRUE(pollUntil(view, [&] { return asked.size() == 1; }));
    // The new program gets the area the view stands in.
    ASSERT_TRUE(pollUntil(view, [&] { return heard().size() >= 4; }));
    EXPECT_EQ(heard()[2], "area 100 50 20 20");
}

TEST_F(CompanionWebViewTest, TeardownEndsEvenAProgramThatWillNotStop) {
    pid_t pid = 0;
    {
        rt::CompanionWebView view(log, options({"--stubborn"}));
        view.load("http://127.0.0.1/p");
        pid = view.pid();
        ASSERT_TRUE(pollUntil(view, [&] { return heard().size() == 3; }));
    }
    EXPECT_TRUE(gone(pid));
}

// The failed start shows within load() itself, without a poll.
TEST_F(CompanionWebViewTest, AMissingProgramIsLogged) {
    auto o = options();
    o.program = (dir.path() / "nothing-here").string();
    rt::CompanionWebView view(log, o);
    view.load("http://127.0.0.1/p");
    EXPECT_FALSE(view.running());
    EXPECT_TRUE(log.contains("Web view: cannot start"));
}

}  // namespace
