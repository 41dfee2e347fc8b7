// The program: the game in a window, or headless on the virtual clock for smoke tests and scripts.
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "app/flow/launch.h"
#include "program/program_options.h"
#include "runtime/backends/headless/script.h"
#include "runtime/engine/runtime.h"
#ifdef BRIMWICK_HAS_SDL
#include "runtime/backends/sdl/display.h"
#include "runtime/backends/sdl/offscreen.h"
#include "runtime/backends/sdl/sdl_app.h"
#endif

// Exit status 2 means the request could not be carried out as given (a bad command line, an
// unreadable script), 1 that there is no display or that script steps failed. The parse error is
// tested before help, so `--help --bogus` prints the error and returns 2.
int main(int argc, char** argv) {
    auto parsed = parseProgramOptions(argc, argv);
    if (!parsed.error.empty()) {
        std::cerr << parsed.error << "\n" << programUsage();
        return 2;
    }
    const ProgramOptions& o = parsed.options;
    if (o.help) {
        std::cout << programUsage();
        return 0;
    }

    rt::RuntimeOptions ro;
    ro.width = o.width;
    ro.height = o.height;
#ifdef BRIMWICK_HAS_SDL
    // Asked before anything runs: without a window the game would play on unseen and unheard.
    if (!o.headless) {
        const auto display = rt::firstDisplaySize();
        if (!display) {
            std::cerr << "no display: set DISPLAY or use --headless" << std::endl;
            return 1;
        }
        // Only `ro` takes the display's size; `o` keeps the 1280x720 defaults. This must happen
        // before the runtime is built, because `ro` is moved into it.
        if (o.fullscreen) {
            ro.width = display->width;
            ro.height = display->height;
        }
    }
#endif
    ro.installDir = o.dataDir;
    ro.storageDir = o.storageDir;
    ro.seed = o.seed;
    ro.driveMixer = o.headless;
    rt::Runtime runtime(std::move(ro));
    runtime.log.setSink([](const std::string& line) { std::cout << "log: " << line << std::endl; });

    auto game = launchGame(runtime, {o.feed, o.feedHost, o.feedList});

    if (o.headless) {
        rt::HeadlessDriver driver(runtime);
        int failed = 0;
        if (!o.script.empty()) {
            std::ifstream script(o.script);
            if (!script) {
                std::cerr << "cannot read script " << o.script << "\n";
                return 2;
            }
            // The lambda holds `game` by reference, so each call gives the screen current at that
            // moment; the runner must not outlive `game`.
            rt::ScriptRunner runner(driver, std::cout, [&] { return game->currentScreen(); });
            failed = runner.run(script);
        } else {
            driver.advanceMs(o.seconds * 1000);
        }
        std::cout << "screen: " << game->currentScreen() << std::endl;
#ifdef BRIMWICK_HAS_SDL
        // `o.width` and `o.height` are still the stage's size here, since the parser rejects full
        // screen together with headless. A failed write is reported but does not change the exit
        // status.
        if (!o.screenshot.empty() &&
            !rt::renderStageToPng(*runtime.stage, o.screenshot, static_cast<int>(o.width),
                                  static_cast<int>(o.height)))
            std::cerr << "cannot write " << o.screenshot << "\n";
#endif
        // The count is folded to 0 or 1 because a POSIX exit status keeps only its low eight bits:
        // 256 failed steps would otherwise read as success.
        return failed == 0 ? 0 : 1;
    }
#ifdef BRIMWICK_HAS_SDL
    rt::SdlAppOptions so;
    so.title = "Brimwick";
    so.seconds = o.seconds;
    so.screenshot = o.screenshot;
    so.screenshotAt = rt::ScreenshotAt::Exit;
    if (o.frameStats) so.statsSeconds = 1;
    so.webViewProgram = o.webViewProgram;
    so.fullscreen = o.fullscreen;
    return rt::SdlApp(runtime, so).run();
#else
    std::cerr << "this build has no window; run with --headless\n";
    return 2;
#endif
}
