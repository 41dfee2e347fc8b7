// The update against a loopback feed: what is fetched for which version, and what the record and the
// cache hold afterwards.
#include <gtest/gtest.h>

#include <fstream>

#include "app/parent/more_apps/more_apps_rules.h"
#include "tests/parent/more_apps/feed_fixture.h"

namespace feedtest {
namespace {

struct Update : ::testing::Test, LoopbackFeed {};

int count(const std::vector<std::string>& paths, const std::string& path) {
    return static_cast<int>(std::count(paths.begin(), paths.end(), path));
}

// A first update to version 1 with icons a and b, so that a row starts from a cache.
void primeVersion1(LoopbackFeed& f) {
    // The cache starts with a and b, while later feeds offer c, d and e, so the recorded names
    // alone tell which set is in place.
    f.serve("1", {{"a.png"}, {"b.png"}});
    f.apps->init();
    ASSERT_TRUE(f.settle());
    ASSERT_EQ(f.recordNames(), (std::vector<std::string>{"a.png", "b.png"}));
}

TEST_F(Update, VersionTable) {
    struct Row {
        std::string version;
        bool newer;
    };
    // Versions compare as numbers after surrounding white space is trimmed, so "1.5" beats 1 and
    // "1" does not. Signs, exponents, hex and a trailing dot are not accepted as versions, and 400
    // nines are beyond the range of a double. An unreadable version is treated like an old one:
    // nothing more is fetched.
    const Row rows[] = {
        {"1", false},    {"2", true},    {" 2\n", true},      {"1.5", true},
        {"0.5", false},  {"abc", false}, {"Infinity", false}, {"NaN", false},
        {"0x10", false}, {"1e3", false}, {"-5", false},       {"+2", false},
        {"2.", false},   {"", false},    {"2 2", false},      {std::string(400, '9'), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("version \"" + row.version.substr(0, 20) + "\"");
        // A feed of its own for each row, because a row that updates would change the starting
        // version for the next.
        LoopbackFeed f;
        primeVersion1(f);
        const auto before = *f.record();
        // Marks where the priming run's requests end, so that `later` holds just those of the
        // second init.
        const auto firstRun = f.server.paths().size();
        f.serve(row.version, {{"c.png"}, {"d.png"}, {"e.png"}});
        f.apps->init();
        ASSERT_TRUE(f.settle());
        const auto all = f.server.paths();
        const std::vector<std::string> later(all.begin() + static_cast<long>(firstRun), all.end());
        if (row.newer) {
            // The order is part of the check: version, then list, then the icons one by one as
            // listed.
            EXPECT_EQ(later, (std::vector<std::string>{versionPath(), listPath(), "/icons/c.png",
                                                       "/icons/d.png", "/icons/e.png"}));
            EXPECT_EQ(f.recordNames(), (std::vector<std::string>{"c.png", "d.png", "e.png"}));
            EXPECT_DOUBLE_EQ((*f.record())["versionNumber"].get<double>(),
                             *more_apps::parseVersion(row.version));
        } else {
            EXPECT_EQ(later, std::vector<std::string>{versionPath()});
            EXPECT_EQ(*f.record(), before);
        }
        // Either way the cached icons are loaded: the bar can be built.
        EXPECT_TRUE(f.apps->isLoadingDone());
        EXPECT_EQ(f.apps->getLoadedImages().size(), row.newer ? 3u : 2u);
        EXPECT_TRUE(f.strayFiles().empty());
    }
}

TEST_F(Update, FirstRunOfflineSavesVersionZeroAndShowsNothing) {
    server.route(versionPath(), {503, "down"});
    apps->init();
    ASSERT_TRUE(settle());
    ASSERT_TRUE(record());
    // Zero lets any positive version count as newer, so the next init fetches the full set.
    EXPECT_EQ((*record())["versionNumber"], 0);
    EXPECT_FALSE(record()->contains("Data"));
    EXPECT_FALSE(apps->isLoadingDone());
    EXPECT_TRUE(logged("MoreApps :: version:"));
    EXPECT_EQ(server.paths(), std::vector<std::string>{versionPath()});
    // A later showing of the home screen tries again.
    serve("1", {{"a.png"}});
    apps->init();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(apps->isLoadingDone());
    EXPECT_EQ(recordNames(), std::vector<std::string>{"a.png"});
}

// An update is all or nothing: the record must keep naming the old folder until the whole new set
// has arrived. Icon d, the second of three, fails so that c is already downloaded and has to be
// cleaned up.
TEST_F(Update, FailureMidwayKeepsTheOldListAndIcons) {
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "connection cut" : "500");
        LoopbackFeed f;
        primeVersion1(f);
        const auto before = *f.record();
        f.serve("2", {{"c.png"}, {"d.png"}, {"e.png"}});
        // Set after `serve`, to replace the good route for d. The cut reply begins with a valid
        // PNG, so a check of the image header alone would accept it.
        f.server.route("/icons/d.png",
                       cut ? Route{200, png(40, 20) + std::string(4000, 'x'), true} : Route{500, "oops"});
        f.apps->init();
        ASSERT_TRUE(f.settle());
        EXPECT_EQ(*f.record(), before);
        // Icons are fetched in sequence and the first failure ends the update, so e is never
        // requested.
        EXPECT_EQ(count(f.server.paths(), "/icons/e.png"), 0);
        EXPECT_TRUE(f.logged("MoreApps :: icon d.png:"));
        // Nothing of the new set is left behind, and the old icons still load.
        for (const auto& e : std::filesystem::directory_iterator(f.storage() / CacheFolder::kRoot))
            EXPECT_EQ(e.path().filename().string(), before["folder"].get<std::string>());
        // A second service on the same storage stands in for the next start of the game. The feed
        // is back at version 1, which is not newer, so its two images can come only from the cache
        // that survived.
        MoreApps again(*f.runtime, f.settings(), "GP");
        f.server.route(versionPath(), {200, "1"});
        // The first service goes before the second starts, so that one alone works on the cache
        // folder during the ticks.
        f.apps = nullptr;
        again.init();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while ((again.updating() || again.loading() || !again.isLoadingDone()) &&
               std::chrono::steady_clock::now() < end) {
            f.runtime->tick(16);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(again.getLoadedImages().size(), 2u);
        EXPECT_EQ(again.getLoadedImages()[0].data.name, "a.png");
        f.apps = std::make_unique<MoreApps>(*f.runtime, f.settings(), "GP");
    }
}

TEST_F(Update, DestroyStopsEverythingAndInitDuringAnUpdateStartsNothing) {
    serve("1", {{"a.png"}, {"b.png"}});
    apps->init();
    // The single version request counted below proves that this second call started nothing.
    apps->init();  // already under way
    // Run until the list has been asked for, then leave.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Leaving once the list has been requested puts the destroy in the middle of the update, with
    // icons still to come.
    while (count(server.paths(), listPath()) == 0 && std::chrono::steady_clock::now() < end) {
        runtime->tick(16);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    apps->destroy();
    // Keeps ticking for at least 100 ms, so that a late answer has the chance to restart the work
    // if destroy left anything listening.
    for (int i = 0; i < 50; ++i) {
        runtime->tick(16);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(count(server.paths(), versionPath()), 1);
    EXPECT_EQ(count(server.paths(), "/icons/b.png"), 0);
    // The record exists but has no "Data", so no half-finished list was saved.
    EXPECT_FALSE(record()->contains("Data"));
    EXPECT_FALSE(apps->updating());
    // Only the (empty) cache folder stays.
    if (std::filesystem::exists(storage() / CacheFolder::kRoot)) {
        EXPECT_TRUE(std::filesystem::is_empty(storage() / CacheFolder::kRoot));
    }
}

TEST(MoreAppsSettings, NoFeedAddressMeansNoRequestAndOneLogLine) {
    rt::testing::TempDir dir;
    rt::RuntimeOptions o;
    o.installDir = dir.path();
    o.storageDir = dir.path() / "storage";
    rt::Runtime runtime(std::move(o));
    AppContext ctx(runtime);
    int lines = 0;
    runtime.log.setSink(
        [&](const std::string& line) { lines += line.find("MoreApps") != std::string::npos; });
    // Besides a missing address, this covers plain http to an outside host and two schemes that
    // are refused even when the host is loopback.
    for (const std::string address : {"", "http://feeds.example.org", "file:///etc", "ftp://127.0.0.1/x"}) {
        lines = 0;
        // A new service for each address, because the log line is written once per service: two
        // init calls must still give exactly one line.
        MoreApps apps(runtime, {address, "", "x"}, "GP");
        apps.init();
        apps.init();
        EXPECT_FALSE(apps.updating()) << address;
        EXPECT_EQ(lines, 1) << address;
    }
}

}  // namespace
}  // namespace feedtest
