#include "runtime/backends/sdl/sdl_app.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "runtime/backends/sdl/frame_pacer.h"
#include "runtime/backends/sdl/input_translator.h"
#include "runtime/backends/sdl/window_web_view.h"

namespace rt {

namespace {

const std::chrono::steady_clock::time_point kProcessStart = std::chrono::steady_clock::now();

void renderAudio(void* userdata, Uint8* stream, int len) {
    static_cast<Mixer*>(userdata)->render(reinterpret_cast<float*>(stream),
                                          static_cast<std::size_t>(len) / (2 * sizeof(float)));
}

void translate(const SDL_Event& e, InputTranslator& input, Renderer& renderer) {
    switch (e.type) {
        case SDL_QUIT:
            input.quit();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    input.quit();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    input.focus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    input.focus(false);
                    break;
                // Not SHOWN and HIDDEN: X11 sends a hide between two shows while mapping a new window.
                case SDL_WINDOWEVENT_MINIMIZED:
                    input.minimised(true);
                    break;
                // The window system lost what the window showed.
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    renderer.invalidate();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    input.minimised(false);
                    break;
                default:
                    break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            input.background(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            input.background(false);
            break;
        case SDL_KEYDOWN:
            if (!e.key.repeat && (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
                                  e.key.keysym.scancode == SDL_SCANCODE_AC_BACK))
                input.back();
            break;
        // Touch also arrives as a made-up mouse, and the mouse as made-up touch: each is taken once.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID)
                input.mouseButton(e.type == SDL_MOUSEBUTTONDOWN, e.button.button,
                                  {double(e.button.x), double(e.button.y)});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                input.mouseMotion({double(e.motion.x), double(e.motion.y)});
            break;
        case SDL_FINGERDOWN:
            if (e.tfinger.touchId != SDL_MOUSE_TOUCHID)
                input.fingerDown(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y);
            break;
        case SDL_FINGERMOTION:
            if (e.tfinger.touchId != SDL_MOUSE_TOUCHID)
                input.fingerMotion(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y);
            break;
        case SDL_FINGERUP:
            if (e.tfinger.touchId != SDL_MOUSE_TOUCHID)
                input.fingerUp(e.tfinger.fingerId, e.tfinger.x, e.tfinger.y);
            break;
        case SDL_RENDER_DEVICE_RESET:
            renderer.clearCaches();
            break;
        case SDL_RENDER_TARGETS_RESET:
            renderer.invalidate();
            break;
        default:
            break;
    }
}

bool screenshot(SDL_Renderer* r, const std::filesystem::path& file, Log& log) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok = s && SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0 &&
              IMG_SavePNG(s, file.string().c_str()) == 0;
    if (!ok) log.write("Cannot write the screenshot " + file.string() + ": " + SDL_GetError());
    if (s) SDL_FreeSurface(s);
    return ok;
}

// Whatever run() opened, closed in reverse order however it leaves.
struct Session {
    bool sdl = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<Renderer> draw;
    SDL_AudioDeviceID audio = 0;
    // Web pages over the window, and what made them before it.
    Platform* platform = nullptr;
    std::function<std::unique_ptr<WebView>()> previousWebViews;
    std::shared_ptr<WindowRef> windowRef = std::make_shared<WindowRef>();

    ~Session() {
        windowRef->window = nullptr;
        if (platform) platform->makeWebView = std::move(previousWebViews);
        // The audio thread renders the mixer, which belongs to the runtime: stop it first.
        if (audio) SDL_CloseAudioDevice(audio);
        draw.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (sdl) SDL_Quit();
    }
};

// Sends a drawn frame to the window; the pixels sent.
std::size_t present(Session& s, bool software, std::vector<SDL_Rect>& rects) {
    std::size_t pixels = 0;
    if (!software) {
        SDL_RenderPresent(s.renderer);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(s.renderer, &w, &h);
        return static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    }
    // The renderer draws straight into the window's surface: only the damage goes to the window.
    SDL_RenderFlush(s.renderer);
    rects.clear();
    for (const auto& r : s.draw->damagedRects()) {
        rects.push_back({r.x, r.y, r.w, r.h});
        pixels += static_cast<std::size_t>(r.w) * static_cast<std::size_t>(r.h);
    }
    if (!rects.empty() &&
        SDL_UpdateWindowSurfaceRects(s.window, rects.data(), static_cast<int>(rects.size())) != 0)
        SDL_RenderPresent(s.renderer);
    return pixels;
}

}  // namespace

std::chrono::steady_clock::time_point processStart() {
    return kProcessStart;
}

SdlApp::SdlApp(Runtime& runtime, SdlAppOptions options) : runtime_(runtime), options_(std::move(options)) {}

void SdlApp::report(const std::string& what) const {
    std::fprintf(stderr, "%s: %llu drawn, %llu unchanged, %llu presented\n", what.c_str(),
                 static_cast<unsigned long long>(drawn_), static_cast<unsigned long long>(unchanged_),
                 static_cast<unsigned long long>(presented_));
}

std::uint64_t SdlApp::framesPresented() const {
    return presented_;
}

std::size_t SdlApp::pixelsPresented() const {
    return presentedPixels_;
}

std::uint64_t SdlApp::framesDrawn() const {
    return drawn_;
}

std::uint64_t SdlApp::framesUnchanged() const {
    return unchanged_;
}

SdlApp::~SdlApp() = default;

int SdlApp::run() {
    using Clock = FramePacer::Clock;
    drawn_ = unchanged_ = presented_ = 0;
    presentedPixels_ = 0;
    Log& log = runtime_.log;
    Session s;

    SDL_SetMainReady();
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // Our frames are simple enough for the software renderer, which spares a GL stack (and, on
    // machines without a GPU, a whole shader compiler) in memory. The environment may still ask for more.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log.write(std::string("Cannot start SDL: ") + SDL_GetError());
        return 1;
    }
    s.sdl = true;

    int width = static_cast<int>(std::lround(runtime_.stage->stageWidth()));
    int height = static_cast<int>(std::lround(runtime_.stage->stageHeight()));
    s.window = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                height,
                                SDL_WINDOW_SHOWN | (options_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!s.window) {
        log.write(std::string("Cannot open a window: ") + SDL_GetError());
        return 1;
    }
    s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED);
    if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    if (!s.renderer) {
        log.write(std::string("Cannot draw in the window: ") + SDL_GetError());
        return 1;
    }
    if (!options_.renderer.log) options_.renderer.log = &log;
    // Only the software renderer draws into the window's own pixels, which survive a present, and only
    // its frames can be sent to the window in part.
    SDL_RendererInfo info{};
    const bool software = SDL_GetRendererInfo(s.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    if (!software) options_.renderer.partialRedraw = false;
    // The software renderer draws into the window's surface: the renderer may write it directly.
    if (software && !options_.renderer.pixels)
        options_.renderer.pixels = [window = s.window] { return SDL_GetWindowSurface(window); };
    s.draw = std::make_unique<Renderer>(s.renderer, options_.renderer);

    if (runtime_.platform) {
        s.platform = runtime_.platform.get();
        s.windowRef->window = s.window;
        s.previousWebViews = std::move(s.platform->makeWebView);
        s.platform->makeWebView = windowWebViews(runtime_, s.windowRef, options_.webViewProgram);
    }

    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec want{};
        want.freq = 44100;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = renderAudio;
        want.userdata = &runtime_.mixer;
        SDL_AudioSpec have{};
        s.audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    }
    if (s.audio) {
        SDL_PauseAudioDevice(s.audio, 0);
    } else {
        log.write(std::string("No audio device, sounds are silent: ") + SDL_GetError());
        // Without a device the subsystem only keeps a thread that looks for one ten times a second; the
        // mixer is stepped by the frame clock instead.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    InputTranslator input(runtime_.stage->stageWidth(), runtime_.stage->stageHeight());
    FramePacer pacer;
    auto started = Clock::now();
    auto nextStats = started;
    std::vector<SDL_Rect> rects;
    bool first = true;
    for (;;) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) translate(e, input, *s.draw);
        for (const auto& event : input.take()) runtime_.post(event);

        auto frameStart = Clock::now();
        double ms = pacer.step(frameStart);
        if (!s.audio) runtime_.mixer.advance(ms);
        runtime_.tick(ms);
        bool timeUp = options_.seconds > 0 &&
                      std::chrono::duration<double>(frameStart - started).count() >= options_.seconds;
        bool last = timeUp || runtime_.quitRequested();

        bool shoot = !options_.screenshot.empty() &&
                     (options_.screenshotAt == ScreenshotAt::FirstFrame ? first : last);
        // A back buffer that did not survive the last present holds nothing to read.
        if (shoot && !options_.renderer.partialRedraw) s.draw->invalidate();
        // A frame that changed nothing is neither drawn nor sent to the window.
        bool drew = s.draw->render(*runtime_.stage);
        // Read before presenting: after it the back buffer's content is undefined.
        if (shoot) screenshot(s.renderer, options_.screenshot, log);
        if (drew) {
            ++presented_;
            presentedPixels_ += present(s, software, rects);
        }
        drawn_ = s.draw->framesDrawn();
        unchanged_ = s.draw->framesSkipped();
        if (first && options_.reportFirstFrame) {
            double sinceStart =
                std::chrono::duration<double, std::milli>(Clock::now() - options_.startTime).count();
            std::fprintf(stderr, "first frame: %ld ms\n", std::lround(sinceStart));
        }
        first = false;
        if (last) {
            if (options_.reportFirstFrame) report("frames");
            break;
        }
        if (options_.statsSeconds > 0 && frameStart >= nextStats) {
            report("frames at " +
                   std::to_string(
                       std::lround(std::chrono::duration<double, std::milli>(frameStart - started).count())) +
                   " ms");
            nextStats = frameStart + std::chrono::duration_cast<Clock::duration>(
                                         std::chrono::duration<double>(options_.statsSeconds));
        }
        std::this_thread::sleep_until(pacer.schedule(Clock::now(), runtime_.stage->frameRate()));
    }
    return 0;
}

}  // namespace rt
