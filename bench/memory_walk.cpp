// Resident memory over many screen changes, headless on the virtual clock: from the home screen to the
// first set, its path, the game of the star the character stands on, and back home by the back key, a
// number of rounds (default 1,000), the resident size printed every 100. Every few frames are drawn on
// an offscreen canvas, so that the renderer's caches come and go as in the window.
// usage: memory_walk [ROUNDS] [DATA_DIR]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>

#include <unistd.h>

#include "app/core/app_context.h"
#include "app/core/helper.h"
#include "app/flow/launch.h"
#include "app/screens/sub_selection_screen.h"
#include "runtime/backends/headless/headless.h"
#include "runtime/backends/sdl/offscreen.h"
#include "runtime/engine/runtime.h"

namespace {

long residentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

struct Walk {
    rt::Runtime& runtime;
    rt::HeadlessDriver driver{runtime};
    Game& game;
    rt::OffscreenCanvas canvas{1280, 720};
    long frames = 0;

    void frame() {
        driver.advanceFrames(1);
        if (++frames % 6 == 0) canvas.render(*runtime.stage);
    }
    bool until(const std::function<bool()>& done, double limitMs = 30'000) {
        const double deadline = runtime.now() + limitMs;
        while (!done() && runtime.now() < deadline) frame();
        return done();
    }
    bool settled() {
        auto& ctx = game.context();
        return !ctx.screenChange.pending() && !ctx.activeTransition && !ctx.screenChange.busy();
    }
    bool reach(const std::string& screen) {
        return until([&] { return Helper::currentScreen == screen && settled(); });
    }
    bool tap(const std::string& name) {
        return until([&] { return driver.find(name) != nullptr; }) && driver.tap(name);
    }
    void rest(double ms) {
        const double end = runtime.now() + ms;
        while (runtime.now() < end) frame();
    }

    bool round() {
        rest(1300);  // the home screen's buttons come in
        if (!tap("playBtn") || !reach("Selection")) return fail("the set selection");
        if (!tap("Set_1") || !reach("SubSelection")) return fail("the path");
        const std::string star =
            "star_" + std::to_string(game.context().subSelectionScreen().characterIsAt());
        rest(500);
        if (!tap(star) || !reach("GameScreen")) return fail("the game");
        rest(2000);
        if (!back("SubSelection")) return fail("the path again");
        if (!back("Selection")) return fail("the set selection again");
        if (!back("HomeScreen")) return fail("home");
        return true;
    }
    // The back key, pressed again as a child would while the screen does not go.
    bool back(const std::string& to) {
        for (int press = 0; press < 10; ++press) {
            driver.back();
            if (until([&] { return Helper::currentScreen == to && settled(); }, 3'000)) return true;
        }
        return false;
    }
    bool fail(const std::string& what) {
        std::cerr << "did not reach " << what << " (on " << Helper::currentScreen << ")\n";
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 1000;
    const std::filesystem::path storage =
        std::filesystem::temp_directory_path() / ("brimwick-memory-walk-" + std::to_string(::getpid()));
    rt::RuntimeOptions o;
    o.installDir = argc > 2 ? argv[2] : BRIMWICK_BENCH_DATA;
    o.storageDir = storage;
    int status = 0;
    {
        rt::Runtime runtime(o);
        runtime.log.setSink([](const std::string&) {});
        auto game = launchGame(runtime);
        Walk walk{runtime, rt::HeadlessDriver(runtime), *game};
        if (!walk.tap("skipBtn") || !walk.reach("HomeScreen")) {
            walk.fail("the home screen");
            status = 1;
        }
        std::printf("start: %ld KB resident\n", residentKb());
        for (int i = 1; status == 0 && i <= rounds; ++i) {
            if (!walk.round()) status = 1;
            if (i % 100 == 0 || status)
                std::printf("round %d: %ld KB resident, %zu texts and %zu shapes cached\n", i, residentKb(),
                            walk.canvas.renderer().cachedTexts(), walk.canvas.renderer().cachedShapes());
            std::fflush(stdout);
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(storage, ec);
    return status;
}
