#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "runtime/backends/headless/headless.h"
#include "runtime/engine/runtime.h"
#include "runtime/net/recording_http_client.h"

namespace rt::testing {

// A folder of its own for one test, removed afterwards.
class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("brimwick-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A headless runtime on temporary install and storage folders, with a recording HTTP client.
struct TestRuntime {
    explicit TestRuntime(std::filesystem::path install = {}, double width = 1280, double height = 720)
        : runtime(options(install.empty() ? dir.path() / "install" : install, dir.path() / "storage", width, height)),
          driver(runtime) {}

    static RuntimeOptions options(std::filesystem::path install, std::filesystem::path storage, double w, double h) {
        std::filesystem::create_directories(install);
        RuntimeOptions o;
        o.installDir = std::move(install);
        o.storageDir = std::move(storage);
        o.width = w;
        o.height = h;
        o.makeHttp = [](Log& log) { return std::make_unique<RecordingHttpClient>(log); };
        return o;
    }
    RecordingHttpClient& http() { return static_cast<RecordingHttpClient&>(*runtime.http); }
    void frames(int n) { driver.advanceFrames(n); }

    TempDir dir;
    Runtime runtime;
    HeadlessDriver driver;
};

}  // namespace rt::testing
