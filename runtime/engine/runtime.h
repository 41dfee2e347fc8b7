#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "runtime/core/log.h"
#include "runtime/core/main_queue.h"
#include "runtime/core/random.h"
#include "runtime/core/timers.h"
#include "runtime/display/bundle_loader.h"
#include "runtime/display/stage.h"
#include "runtime/display/symbol_registry.h"
#include "runtime/display/tweens.h"
#include "runtime/engine/input.h"
#include "runtime/net/http_client.h"
#include "runtime/platform/platform.h"
#include "runtime/sound/mixer.h"
#include "runtime/sound/sound_cache.h"
#include "runtime/storage/files.h"
#include "runtime/storage/store.h"

namespace rt {

struct RuntimeOptions {
    std::filesystem::path installDir = ".";
    std::filesystem::path storageDir = ".";
    double width = 1280;
    double height = 720;
    std::uint64_t seed = 1;
    // The headless backend moves the mixer on the virtual clock; a device backend renders it instead.
    bool driveMixer = true;
    // Makes the HTTP client, given the runtime's log; unset: a real one. Tests pass a recording client.
    std::function<std::unique_ptr<HttpClient>(Log&)> makeHttp;
    // Makes the system services, given the runtime's log; unset: the desktop's. Tests pass recording ones.
    std::function<std::unique_ptr<Platform>(Log&)> makePlatform;
};

// The runtime: the clock, the stage and every service, advanced one tick at a time by a backend.
//
// One tick, always in this order:
//   1. input queued since the last tick (pointer, back key, activation, quit)
//   2. due timers
//   3. timelines advance one frame, with their frame hooks
//   4. per-frame listeners
//   5. tweens by the elapsed time
//   6. completions: sounds (the mixer moved on by the elapsed time, headless only), downloads, then
//      everything posted to the main queue (loads, sound and download results)
// after which the backend renders.
class Runtime {
  public:
    explicit Runtime(RuntimeOptions options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Log log;
    MainQueue queue;
    Random random;
    Timers timers;
    Tweens tweens;
    SymbolRegistry symbols;
    Files files;
    KeyValueStore store;
    SoundCache sounds;
    Mixer mixer;
    BundleLoader bundles;
    std::unique_ptr<HttpClient> http;
    std::unique_ptr<Platform> platform;
    StagePtr stage;

    double now() const { return now_; }
    double frameMs() const { return 1000.0 / stage->frameRate(); }
    void tick(double elapsedMs);
    std::uint64_t ticks() const { return ticks_; }

    void post(InputEvent event) { input_.push_back(event); }
    bool quitRequested() const { return quit_; }
    void requestQuit() { quit_ = true; }

  private:
    void deliver(const InputEvent& event);

    double now_ = 0;
    std::uint64_t ticks_ = 0;
    bool driveMixer_;
    bool quit_ = false;
    std::vector<InputEvent> input_;
};

}  // namespace rt
