/*
 * Connects the services at construction and drives them from tick, which passes each the time or
 * the tick number it needs. Posted input waits in input_ until the next tick, where deliver turns
 * it into stage calls or the quit flag.
 */
#include "runtime/engine/runtime.h"

#include "runtime/core/diagnostics.h"
#include "runtime/net/curl_http_client.h"

namespace rt {

// Members are built in the header's declaration order, not this list's. That order must keep log,
// queue and symbols ahead of the services that are handed them.
Runtime::Runtime(RuntimeOptions options)
    : random(options.seed),
      files(options.installDir, options.storageDir, log, queue),
      store(options.storageDir, log),
      mixer(queue),
      bundles(queue, symbols),
      http(options.makeHttp ? options.makeHttp(log) : std::make_unique<CurlHttpClient>(log)),
      platform(options.makePlatform ? options.makePlatform(log) : Platform::desktop(log)),
      stage(Stage::create(options.width, options.height, log)),
      driveMixer_(options.driveMixer) {
    setDiagnostics(&log);
}

Runtime::~Runtime() {
    mixer.stopAll();
    // The diagnostics target is shared, so it is cleared only while it is still this runtime's
    // log; another runtime may have set its own since.
    if (&diagnostics() == &log) setDiagnostics(nullptr);
}

void Runtime::deliver(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::PointerDown:
            stage->pointerDown(e.point, e.pointerId);
            break;
        case InputEvent::Kind::PointerMove:
            stage->pointerMove(e.point, e.pointerId);
            break;
        case InputEvent::Kind::PointerUp:
            stage->pointerUp(e.point, e.pointerId);
            break;
        case InputEvent::Kind::Back:
            stage->dispatchEvent(kBackKeyEvent);
            break;
        case InputEvent::Kind::Activate:
            stage->dispatchEvent(kActivateEvent);
            break;
        case InputEvent::Kind::Deactivate:
            stage->dispatchEvent(kDeactivateEvent);
            break;
        case InputEvent::Kind::Quit:
            // Only the flag is set; the current tick still runs to its end.
            quit_ = true;
            break;
    }
}

void Runtime::tick(double elapsedMs) {
    ++ticks_;
    queue.beginTick(ticks_);
    now_ += elapsedMs;
    timers.setNow(now_);
    // The queue is taken out before the loop, so an event posted by a handler waits for the next
    // tick and cannot disturb the iteration.
    auto input = std::move(input_);
    input_.clear();
    for (const auto& e : input) guarded(log, "input", [&] { deliver(e); });
    timers.fireDue(now_, log);
    stage->advanceTimelines();
    stage->dispatchEnterFrame();
    tweens.update(elapsedMs, log);
    if (driveMixer_) mixer.advance(elapsedMs);
    guarded(log, "downloads", [&] { http->poll(); });
    queue.drain(log);
}

}  // namespace rt
