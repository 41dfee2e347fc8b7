// What a window that does nothing but keep 60 frames a second costs this machine: the same SDL window and
// software framebuffer as the program, no display tree, no drawing. It sleeps to each frame, then also
// polls the window's events, then also sends one small rect to the window each frame, and prints the CPU
// of each. The program's idle figures sit on top of the last of these.
// usage: idle_floor [SECONDS] [FPS]     (run under X; bench/idle.sh runs it under Xvfb)
#include <SDL.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

enum Step { Sleep = 0, Poll = 1, Present = 2 };

// CPU-s per 10 s of `seconds` of frames at `fps`, doing the steps up to `last`.
double measure(SDL_Window* window, Step last, double seconds, double fps) {
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1 / fps));
    const auto start = Clock::now();
    const double cpu = cpuSeconds();
    auto due = start;
    while (Clock::now() - start < std::chrono::duration<double>(seconds)) {
        if (last >= Poll) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
            }
        }
        if (last >= Present) {
            // About one title letter's worth, as the home screen sends several of each frame.
            SDL_Rect r{100, 100, 90, 90};
            SDL_UpdateWindowSurfaceRects(window, &r, 1);
        }
        due += period;
        std::this_thread::sleep_until(due);
    }
    return (cpuSeconds() - cpu) * 10 / seconds;
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10;
    const double fps = argc > 2 ? std::atof(argv[2]) : 60;
    if (!(seconds > 0) || !(fps > 0)) {
        std::fprintf(stderr, "usage: idle_floor [SECONDS] [FPS]\n");
        return 2;
    }
    // As the program asks: a framebuffer in the window's own pixels, no GL behind it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "Cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("idle floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280,
                                          720, SDL_WINDOW_SHOWN);
    SDL_Surface* pixels = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!pixels) {
        std::fprintf(stderr, "Cannot open a window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_FillRect(pixels, nullptr, 0);
    SDL_UpdateWindowSurface(window);
    static const char* const kSteps[] = {"sleep to each frame", "and poll events", "and send a rect"};
    for (Step s : {Sleep, Poll, Present})
        std::printf("floor, %s: %.3f CPU-s per 10 s at %.0f frames per second\n", kSteps[s],
                    measure(window, s, seconds, fps), fps);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
