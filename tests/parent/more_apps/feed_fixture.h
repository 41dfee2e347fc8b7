#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/core/app_context.h"
#include "app/parent/more_apps/more_apps.h"
#include "runtime/engine/runtime.h"
#include "tests/parent/more_apps/feed_server.h"
#include "tests/support/temp_dir.h"

namespace feedtest {

// A whole PNG of that size in one colour (0xRRGGBBAA).
std::string png(int w, int h, std::uint32_t rgba = 0x2a9d8fff);
// A PNG whose header is whole and whose image data is not.
std::string brokenPng(int w, int h);

struct FeedEntry {
    FeedEntry(const char* n) : name(n) {}  // NOLINT: a bare name reads best in the tables
    FeedEntry(std::string n) : name(std::move(n)) {}
    std::string name;
    std::string scale = "0.1";
    std::string type = "appstore";
    std::string click = "https://store.example.org/app";
    std::string download;  // empty: <server>/icons/<name>
};

// A list document; `imgs` below 0 means one `Img` per entry.
std::string listXml(const std::string& server, const std::vector<FeedEntry>& entries, int imgs = -1);

// A runtime on the real HTTP client, a temporary install and storage folder, a loopback feed server
// and a MoreApps on it (platform "GP", list name "test").
struct LoopbackFeed {
    LoopbackFeed();
    ~LoopbackFeed();

    std::filesystem::path storage() const { return dir.path() / "storage"; }
    more_apps::FeedSettings settings() const;
    static std::string versionPath() { return "/feed/versionInfo/test-bottombar_Android.txt"; }
    static std::string listPath() { return "/feed/xmlForThumbs/test-bottombar_Android.xml"; }
    // Serves a version, the list and a PNG for each entry.
    void serve(const std::string& version, const std::vector<FeedEntry>& entries);
    // Ticks on the wall clock until the update and the icon loading have ended (false after `limit`).
    bool settle(std::chrono::seconds limit = std::chrono::seconds(10));
    std::optional<nlohmann::json> record() const { return runtime->store.get(MoreApps::kRecord); }
    std::vector<std::string> recordNames() const;
    // Files (and links) anywhere in the temporary folder that are neither records nor in the cache.
    std::vector<std::string> strayFiles() const;
    bool logged(const std::string& fragment) const { return runtime->log.contains(fragment); }
    std::string logText() const;

    rt::testing::TempDir dir;
    FeedServer server;
    std::unique_ptr<rt::Runtime> runtime;
    std::unique_ptr<AppContext> ctx;
    std::unique_ptr<MoreApps> apps;
};

}  // namespace feedtest
