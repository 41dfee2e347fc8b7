// Web views over a real window (on Xvfb), with a stand-in page program: the page's area follows the
// window on the screen, it is read each tick, and the window's X id goes to the program.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "runtime/backends/sdl/window_web_view.h"
#include "tests/support/temp_dir.h"
#include "tests/support/virtual_display.h"

namespace rt::test {
namespace {

// Reads the file afresh on each call and gives an empty list while it doesn't exist, so the test
// can poll it before the page program has written anything.
std::vector<std::string> lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(WindowWebView, FollowsTheWindowAndIsReadEachTick) {
    const auto xvfb = testing::onPath("Xvfb");
    if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed (scripts/deps.sh --with-display installs it)";
    testing::VirtualDisplay display(xvfb);
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    ::setenv("DISPLAY", display.name().c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    testing::TempDir dir;
    const auto heard = dir.path() / "heard.txt";
    ::setenv("FAKE_PAGE_HEARD", heard.c_str(), 1);

    // SDL picks its video driver and display from the environment when video starts, so both
    // variables are set before this call.
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 100, 80, 320, 240, SDL_WINDOW_SHOWN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        RuntimeOptions o;
        o.installDir = dir.path();
        o.storageDir = dir.path() / "storage";
        o.width = 320;
        o.height = 240;
        Runtime runtime(std::move(o));
        auto ref = std::make_shared<WindowRef>();
        ref->window = window;
        // The maker and the test share `ref`, which lets the test take the window away later by
        // clearing its pointer.
        auto view = windowWebViews(runtime, ref, FAKE_PAGE_PROGRAM)();
        ASSERT_NE(view, nullptr);
        std::vector<std::string> asked;
        view->onNavigation([&](const std::string& location) {
            asked.push_back(location);
            return WebView::Decision::Cancel;
        });
        // The area is in window coordinates: with the window at 100,80, the offset 10,20 becomes
        // 110,100 on the screen. It is set before the load, yet the program hears the load first.
        view->setViewArea({10, 20, 100, 50});
        view->load("http://127.0.0.1/p");
        // Ticks until the condition holds or ten seconds of real time pass. The short sleep gives
        // the page program, a separate process, time to answer, and the last `done()` tells
        // success from a timeout.
        auto tickUntil = [&](auto done) {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!done() && std::chrono::steady_clock::now() < end) {
                runtime.tick(16);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            return done();
        };
        // The window moves only once the page's question has come in, so the first area line still
        // carries the old position.
        ASSERT_TRUE(tickUntil([&] { return asked.size() == 1; }));
        SDL_SetWindowPosition(window, 200, 150);
        SDL_PumpEvents();
        // Five lines are due: the arguments, the load, the first area, the answer and the area
        // after the move.
        ASSERT_TRUE(tickUntil([&] { return lines(heard).size() >= 5; }));
        const auto got = lines(heard);
        // `rfind` with position 0 is a prefix test; what follows `--parent` differs from run to
        // run.
        EXPECT_EQ(got[0].rfind("args --parent ", 0), 0u) << got[0];
        EXPECT_EQ(got[1], "load http://127.0.0.1/p");
        EXPECT_EQ(got[2], "area 110 100 100 50");
        EXPECT_EQ(got[3], "answer 1 cancel");
        // The new origin 200,150 plus the same offset 10,20; the size stays as it was.
        EXPECT_EQ(got[4], "area 210 170 100 50");

        // Once the window has gone, the maker's views still end cleanly.
        ref->window = nullptr;
        view->dispose();
        runtime.tick(16);
    }
    // The view, the runtime and the shared reference ended with the block above, before the window
    // they used.
    SDL_DestroyWindow(window);
    SDL_Quit();
}

TEST(WindowWebView, WithoutTheProgramThereAreNoPages) {
    testing::TempDir dir;
    RuntimeOptions o;
    o.installDir = dir.path();
    o.storageDir = dir.path() / "storage";
    Runtime runtime(std::move(o));
    auto make = windowWebViews(runtime, std::make_shared<WindowRef>(), dir.path() / "missing");
    EXPECT_EQ(make(), nullptr);
    // A second request also gives null, but the count below allows just one log line for both.
    EXPECT_EQ(make(), nullptr);
    std::size_t said = 0;
    for (const auto& line : runtime.log.lines()) said += line.find("No web pages") != std::string::npos;
    EXPECT_EQ(said, 1u);
}

}  // namespace
}  // namespace rt::test
