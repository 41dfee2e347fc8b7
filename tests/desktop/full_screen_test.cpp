// The windowed program on a virtual X display: full screen, the stage takes the display's size and the home
// screen is laid out for it (the play button shows where a headless run of that size puts it); with no
// display at all it says so and stops.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/virtual_display.h"

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The environment of this test less the variables that pick a display, plus `extra`.
std::vector<std::string> environmentWith(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("DISPLAY=", 0) == 0 || v.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
            v.rfind("SDL_VIDEODRIVER=", 0) == 0)
            continue;
        env.push_back(v);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    // The desktop bus library that SDL's X11 video starts keeps an allocation for the process's life.
    env.push_back("LSAN_OPTIONS=suppressions=" BRIMWICK_SOURCE_DIR "/tests/sdl/lsan.supp");
    return env;
}

// The program, started with its output in files; ended by the destructor if still running.
class Program {
  public:
    Program(const std::vector<std::string>& args, const std::vector<std::string>& env, const fs::path& out,
            const fs::path& err) {
        std::vector<std::string> a = {BRIMWICK_PROGRAM};
        a.insert(a.end(), args.begin(), args.end());
        std::vector<char*> argv, envp;
        for (auto& s : a) argv.push_back(const_cast<char*>(s.c_str()));
        argv.push_back(nullptr);
        for (auto& s : env) envp.push_back(const_cast<char*>(s.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t files;
        ::posix_spawn_file_actions_init(&files);
        ::posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (::posix_spawn(&pid_, argv[0], &files, nullptr, argv.data(), envp.data()) != 0) pid_ = 0;
        ::posix_spawn_file_actions_destroy(&files);
    }
    ~Program() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool started() const { return pid_ > 0; }
    bool running() {
        if (pid_ <= 0) return false;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) != pid_) return true;
        pid_ = 0;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }
    // The exit status, after waiting at most `seconds`; -1 when it was still running.
    int wait(double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (running() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return running() ? -1 : status_;
    }
    void terminate() {
        if (pid_ > 0) ::kill(pid_, SIGTERM);
    }

  private:
    pid_t pid_ = 0;
    int status_ = -1;
};

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// An image as 0xRRGGBB pixels.
struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgb;
    std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
};

Pixels loadPng(const fs::path& file) {
    Pixels p;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return p;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!s) return p;
    p.width = s->w;
    p.height = s->h;
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) p.rgb.push_back(row[x] & 0xffffff);
    }
    SDL_FreeSurface(s);
    return p;
}

// What the X server shows in `r` of its screen.
Pixels screenArea(Display* x, const Rect& r) {
    Pixels p;
    XImage* image = XGetImage(x, DefaultRootWindow(x), r.x, r.y, static_cast<unsigned>(r.w),
                              static_cast<unsigned>(r.h), AllPlanes, ZPixmap);
    if (!image) return p;
    p.width = r.w;
    p.height = r.h;
    for (int y = 0; y < r.h; ++y)
        for (int xx = 0; xx < r.w; ++xx)
            p.rgb.push_back(static_cast<std::uint32_t>(XGetPixel(image, xx, y)) & 0xffffff);
    XDestroyImage(image);
    return p;
}

// The share of the pixels of `r` in `shown` (read at an offset of `at`) that are near those of `expected`.
double likeness(const Pixels& shown, int atX, int atY, const Pixels& expected, const Rect& r) {
    if (shown.rgb.empty() || expected.rgb.empty()) return 0;
    int near = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            const std::uint32_t a = shown.at(x - atX, y - atY), b = expected.at(x, y);
            bool close = true;
            for (int shift : {0, 8, 16})
                close = close && std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)) <= 24;
            near += close;
        }
    return double(near) / (double(r.w) * r.h);
}

struct DisplayCase {
    int width, height;
};

void PrintTo(const DisplayCase& c, std::ostream* os) {
    *os << c.width << "x" << c.height;
}

class FullScreen : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(FullScreen, TheStageIsTheDisplayAndThePlayButtonIsWhereItsLayoutPutsIt) {
    const auto xvfb = rt::testing::onPath("Xvfb");
    if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed (scripts/deps.sh --with-display installs it)";
    const int w = GetParam().width, h = GetParam().height;
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    rt::testing::TempDir dir;

    // The layout's answer: a headless run of the display's size, on the home screen.
    const auto script = dir.path() / "home.txt";
    std::ofstream(script) << "wait 11000\ntap skipBtn\nwait 2000\nscreen\ntree HomeScreenContainer/playBtn\n";
    {
        Program headless({"--headless", "--size", size, "--script", script.string(), "--screenshot",
                          (dir.path() / "layout.png").string(), "--data", BRIMWICK_TEST_DATA_DIR, "--storage",
                          (dir.path() / "s1").string(), "--seed", "1"},
                         environmentWith({}), dir.path() / "layout.txt", dir.path() / "layout-err.txt");
        ASSERT_EQ(headless.wait(120), 0) << slurp(dir.path() / "layout-err.txt");
    }
    const std::string tree = slurp(dir.path() / "layout.txt");
    ASSERT_NE(tree.find("screen: HomeScreen"), std::string::npos) << tree;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        tree, m, std::regex(R"(playBtn[^\n]* visible bounds=(-?[0-9.]+),(-?[0-9.]+),([0-9.]+)x([0-9.]+))")))
        << tree;
    const Rect button{int(std::stod(m[1])), int(std::stod(m[2])), int(std::stod(m[3])), int(std::stod(m[4]))};
    ASSERT_GT(button.w, 20);
    ASSERT_GE(button.x, 0);
    ASSERT_LE(button.x + button.w, w);
    ASSERT_LE(button.y + button.h, h);
    const Pixels layout = loadPng(dir.path() / "layout.png");
    ASSERT_EQ(layout.width, w);

    rt::testing::VirtualDisplay display(xvfb, size + "x24");
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    Display* x = XOpenDisplay(display.name().c_str());
    ASSERT_NE(x, nullptr);
    const auto shot = dir.path() / "window.png";
    Program window(
        {"--fullscreen", "--seconds", "300", "--screenshot", shot.string(), "--data", BRIMWICK_TEST_DATA_DIR,
         "--storage", (dir.path() / "s2").string(), "--seed", "1"},
        environmentWith({"DISPLAY=" + display.name(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"}),
        dir.path() / "window.txt", dir.path() / "window-err.txt");
    ASSERT_TRUE(window.started());
    // The logo and the intro run by the clock: watch the screen until the play button shows, however slow
    // this machine is today.
    double best = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(150);
    while (best < 0.9 && window.running() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        best = std::max(best, likeness(screenArea(x, button), button.x, button.y, layout, button));
    }
    XCloseDisplay(x);
    EXPECT_GE(best, 0.9) << "the display never showed the play button at " << button.x << "," << button.y
                         << " " << button.w << "x" << button.h << "\n"
                         << slurp(dir.path() / "window-err.txt");
    // Ended as the window system ends it; the last frame is written at exit.
    window.terminate();
    ASSERT_EQ(window.wait(60), 0) << slurp(dir.path() / "window-err.txt");
    const Pixels last = loadPng(shot);
    EXPECT_EQ(last.width, w);
    EXPECT_EQ(last.height, h);
    if (last.width == w && last.height == h) {
        EXPECT_GE(likeness(last, 0, 0, layout, button), 0.9);
    }
}

INSTANTIATE_TEST_SUITE_P(Displays, FullScreen,
                         ::testing::Values(DisplayCase{1024, 768}, DisplayCase{1920, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

TEST(NoDisplay, SaysSoInOneLineAndStops) {
    rt::testing::TempDir dir;
    Program program(
        {"--seconds", "5", "--data", BRIMWICK_TEST_DATA_DIR, "--storage", (dir.path() / "s").string()},
        environmentWith({}), dir.path() / "out.txt", dir.path() / "err.txt");
    const int status = program.wait(60);
    EXPECT_NE(status, -1) << "still running";
    EXPECT_NE(status, 0);
    EXPECT_EQ(slurp(dir.path() / "err.txt"), "no display: set DISPLAY or use --headless\n");
    // Nothing of the game started.
    EXPECT_EQ(slurp(dir.path() / "out.txt"), "");
}

}  // namespace
