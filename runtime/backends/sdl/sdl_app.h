#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "runtime/backends/sdl/renderer.h"
#include "runtime/engine/runtime.h"

namespace rt {

// When the process started, as near as static initialisation gets: the base of the "first frame" line.
std::chrono::steady_clock::time_point processStart();

enum class ScreenshotAt { FirstFrame, Exit };

struct SdlAppOptions {
    std::string title = "Brimwick";
    RendererOptions renderer;
    // Stop after this many seconds of running; 0: only when the runtime asks to quit.
    double seconds = 0;
    // A PNG of the frame `screenshotAt` names; empty: none.
    std::filesystem::path screenshot;
    ScreenshotAt screenshotAt = ScreenshotAt::FirstFrame;
    // Print "first frame: <ms> ms" to stderr once the first frame is shown, counted from `startTime`, and
    // "frames: <n> drawn, <m> unchanged, <p> presented" when the loop ends.
    bool reportFirstFrame = true;
    // Above 0: the "frames:" counts also every so many seconds, as "frames at <ms> ms: ...".
    double statsSeconds = 0;
    std::chrono::steady_clock::time_point startTime = processStart();
    // The window covers its display, without a frame (give the stage the display's size: it is not scaled).
    bool fullscreen = false;
    // The page program that shows web pages over the window; empty or missing: no pages.
    std::filesystem::path webViewProgram;
};

// The windowed backend: a window of the stage's size showing it pixel for pixel (not resizable), an
// audio device at 44100 Hz stereo float whose callback drives the runtime's mixer (so make the runtime
// with driveMixer = false; without a device the loop moves the mixer on instead, so that sounds still
// complete), and the loop: input, one tick at the stage's frame rate by the real elapsed time (at most
// 100 ms), render, present (with the software renderer only the damaged rects), sleep to the next frame,
// until the runtime asks to quit. A frame where nothing changed is neither drawn nor presented.
class SdlApp {
  public:
    explicit SdlApp(Runtime& runtime, SdlAppOptions options = {});
    ~SdlApp();
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    // 0 after a normal end; 1 when SDL or the window could not be started (said in the runtime's log).
    int run();

    // Of the last run: frames drawn, found unchanged (neither drawn nor presented), sent to the window,
    // and the pixels sent.
    std::uint64_t framesDrawn() const;
    std::uint64_t framesUnchanged() const;
    std::uint64_t framesPresented() const;
    std::size_t pixelsPresented() const;

  private:
    void report(const std::string& what) const;

    Runtime& runtime_;
    SdlAppOptions options_;
    std::uint64_t drawn_ = 0, unchanged_ = 0, presented_ = 0;
    std::size_t presentedPixels_ = 0;
};

}  // namespace rt
