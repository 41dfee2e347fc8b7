/*
 * Bundles a headless Runtime, its frame driver and temporary folders, so a test can advance frames
 * and inspect the recorded HTTP and platform activity.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "runtime/backends/headless/headless.h"
#include "runtime/engine/runtime.h"
#include "runtime/net/recording_http_client.h"
#include "tests/support/temp_dir.h"

namespace rt::testing {

// A headless runtime on temporary install and storage folders, with a recording HTTP client and
// recording system services.
struct TestRuntime {
    explicit TestRuntime(std::filesystem::path install = {}, double width = 1280, double height = 720)
        : runtime(options(install.empty() ? dir.path() / "install" : install, dir.path() / "storage", width,
                          height)),
          driver(runtime) {}

    // Static because it runs while the runtime member is still being constructed from its result.
    static RuntimeOptions options(std::filesystem::path install, std::filesystem::path storage, double w,
                                  double h) {
        std::filesystem::create_directories(install);
        RuntimeOptions o;
        o.installDir = std::move(install);
        o.storageDir = std::move(storage);
        o.width = w;
        o.height = h;
        o.makeHttp = [](Log& log) { return std::make_unique<RecordingHttpClient>(log); };
        o.makePlatform = [](Log&) { return std::make_unique<RecordingPlatform>(); };
        return o;
    }
    // The downcasts here and in platform() hold because options() installs factories that make
    // exactly these recording types.
    RecordingHttpClient& http() { return static_cast<RecordingHttpClient&>(*runtime.http); }
    RecordingPlatform& platform() { return static_cast<RecordingPlatform&>(*runtime.platform); }
    void frames(int n) { driver.advanceFrames(n); }

    // Must stay ahead of runtime: the constructor takes paths from dir, and reverse destruction
    // lets dir outlive the runtime and driver.
    TempDir dir;
    Runtime runtime;
    HeadlessDriver driver;
};

}  // namespace rt::testing
