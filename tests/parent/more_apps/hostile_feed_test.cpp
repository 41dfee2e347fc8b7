// A feed that tries to write outside the cache, smuggle entities, overflow numbers or bend links: each
// row is one attack; afterwards nothing may lie outside the cache and the record holds only what passed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/core/helper.h"
#include "app/parent/more_apps/more_apps_rules.h"
#include "runtime/display/shape.h"
#include "runtime/net/curl_http_client.h"
#include "tests/parent/more_apps/feed_fixture.h"

namespace feedtest {
namespace {

using Names = std::vector<std::string>;

struct Row {
    std::string what;
    // Changes the served feed after the good two-entry feed (a.png, b.png) is in place.
    std::function<void(LoopbackFeed&)> attack;
    // Compared in order with the names in the record.
    Names stored;     // the record's names afterwards; empty: no "Data" (nothing committed)
    std::string log;  // a fragment the log must hold
};

// The good a.png stays in front, so a row shows whether one bad entry is dropped alone or takes
// its neighbour with it.
std::vector<FeedEntry> twoWith(FeedEntry second) {
    return {{"a.png"}, std::move(second)};
}

// Replaces the list only, so it has to come after serve(), which would otherwise put its own list
// back on the same path.
void serveList(LoopbackFeed& f, const std::string& xml) {
    f.server.route(LoopbackFeed::listPath(), {200, xml});
}

// The expected names tell two outcomes apart. A bad entry is dropped and the others are stored,
// while a document or download that fails leaves nothing committed, not even the good a.png.
std::vector<Row> rows() {
    const Names onlyA{"a.png"};
    // The inner lambdas copy their string, because they run long after this call has returned.
    auto name = [](std::string n) { return [n](LoopbackFeed& f) { f.serve("1", twoWith({n})); }; };
    auto scale = [](std::string s) {
        return [s](LoopbackFeed& f) {
            FeedEntry e{"b.png"};
            e.scale = s;
            f.serve("1", twoWith(e));
        };
    };
    // "A.PNG" counts as a repeat of "a.png", so names that differ only in case must not both get
    // in.
    return {
        {"traversal name", name("../escape.png"), onlyA, "dropped: icon name"},
        {"deep traversal name", name("..%2f..%2fescape.png"), onlyA, "dropped: icon name"},
        {"absolute name", name("/tmp/escape.png"), onlyA, "dropped: icon name"},
        {"subfolder name", name("sub/b.png"), onlyA, "dropped: icon name"},
        {"empty name", name(""), onlyA, "dropped: icon name"},
        {"hidden name", name(".b.png"), onlyA, "dropped: icon name"},
        {"not an image name", name("b.sh"), onlyA, "dropped: icon name"},
        {"backslash name", name("..\\b.png"), onlyA, "dropped: icon name"},
        {"duplicate name", name("A.PNG"), onlyA, "repeats"},
        {"file download",
         [](LoopbackFeed& f) {
             FeedEntry e{"b.png"};
             e.download = "file:///etc/passwd";
             f.serve("1", twoWith(e));
         },
         onlyA, "icon address is not https"},
        {"plain http download elsewhere",
         [](LoopbackFeed& f) {
             // The other icons come over plain http from the loopback server, so what is refused
             // here is plain http to another host.
             FeedEntry e{"b.png"};
             e.download = "http://icons.example.org/b.png";
             f.serve("1", twoWith(e));
         },
         onlyA, "icon address is not https"},
        {"scale NaN", scale("NaN"), onlyA, "dropped: scale"},
        {"scale -1", scale("-1"), onlyA, "dropped: scale"},
        {"scale 50", scale("50"), onlyA, "dropped: scale"},
        {"scale 0", scale("0"), onlyA, "dropped: scale"},
        {"links are kept for the tap check",
         [](LoopbackFeed& f) {
             // All four entries stay in the record whatever their click link is: the update does
             // not filter links. The empty log fragment means that no message is checked.
             std::vector<FeedEntry> e{{"a.png"}, {"b.png"}, {"c.png"}, {"d.png"}};
             e[0].click = "javascript:alert(1)";
             e[1].click = "file:///etc/passwd";
             e[2].click = "http://example.org/";
             e[3].click = "-x";
             f.serve("1", e);
         },
         {"a.png", "b.png", "c.png", "d.png"},
         ""},
        {"count mismatch",
         [](LoopbackFeed& f) {
             f.serve("1", twoWith({"b.png"}));
             // Two entries with a single Img; serve() alone would have given one for each.
             serveList(f, listXml(f.server.url(), twoWith({"b.png"}), 1));
         },
         {},
         "fewer Img than list"},
        {"entity bomb",
         [](LoopbackFeed& f) {
             f.serve("1", twoWith({"b.png"}));
             // Expanded, y would be 8 times 10 characters. The expected message shows that the
             // document is refused for declaring an entity, however small the result would be.
             serveList(f,
                       "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY x \"xxxxxxxxxx\"><!ENTITY y "
                       "\"&x;&x;&x;&x;&x;&x;&x;&x;\">]><a><download><list>&y;</list></download></a>");
         },
         {},
         "document type or an entity"},
        {"external entity",
         [](LoopbackFeed& f) {
             f.serve("1", twoWith({"b.png"}));
             // The lower-case keyword must lead to the same refusal as the upper-case one in the
             // row before.
             serveList(f, "<?xml version=\"1.0\"?><!doctype a SYSTEM \"file:///etc/passwd\"><a/>");
         },
         {},
         "document type or an entity"},
        {"not xml",
         [](LoopbackFeed& f) {
             f.serve("1", {});
             serveList(f, "<a><b></a>");
         },
         {},
         "not XML"},
        {"oversize list",
         [](LoopbackFeed& f) {
             f.serve("1", twoWith({"b.png"}));
             // A comment after the root element is still well-formed XML and the list in front of
             // it is good, so only the size can make this fail.
             serveList(f, listXml(f.server.url(), twoWith({"b.png"})) + "<!--" +
                              std::string(300 * 1024, 'x') + "-->");
         },
         {},
         "MoreApps :: list:"},
        {"too many entries",
         [](LoopbackFeed& f) {
             std::vector<FeedEntry> many;
             // Fifty-one names, one more than the limit in the expected message.
             for (int i = 0; i < 51; ++i) many.push_back({"i" + std::to_string(i) + ".png"});
             f.serve("1", many);
         },
         {},
         "more than 50 entries"},
        {"list answers 404",
         [](LoopbackFeed& f) {
             f.serve("1", twoWith({"b.png"}));
             // The body is a good list, so the status alone has to stop it.
             f.server.route(LoopbackFeed::listPath(), {404, listXml(f.server.url(), twoWith({"b.png"}))});
         },
         {},
         "MoreApps :: list:"},
        {"icon answers 404 with a body",
         [](LoopbackFeed& f) {
             f.serve("1", twoWith({"b.png"}));
             // A whole PNG again, so only the status is wrong. Unlike a dropped entry, a failed
             // icon download keeps the entire set from being committed.
             f.server.route("/icons/b.png", {404, png(10, 10)});
         },
         {},
         "MoreApps :: icon b.png:"},
        {"oversize icon",
         [](LoopbackFeed& f) {
             f.serve("1", twoWith({"b.png"}));
             // The extra bytes follow a whole PNG, so a check of the image header alone would let
             // this through.
             f.server.route("/icons/b.png", {200, png(10, 10) + std::string(1024 * 1024 + 1, 'x')});
         },
         {},
         "MoreApps :: icon b.png:"},
        {"oversize version",
         [](LoopbackFeed& f) {
             f.serve("1", twoWith({"b.png"}));
             // The text still reads as 1 once the blanks are trimmed; its 2001 bytes are what must
             // be refused.
             f.server.route(LoopbackFeed::versionPath(), {200, "1" + std::string(2000, ' ')});
         },
         {},
         "MoreApps :: version:"},
        {"three redirects are followed",
         [](LoopbackFeed& f) {
             f.serve("1", twoWith({"b.png"}));
             const std::string p = LoopbackFeed::listPath();
             // The list path, /r1 and /r2 each redirect once, and /r3 answers: exactly three hops.
             // The arguments are status, empty body, not cut, and the target.
             f.server.route(p, {302, "", false, f.server.url("/r1")});
             f.server.route("/r1", {302, "", false, f.server.url("/r2")});
             f.server.route("/r2", {302, "", false, f.server.url("/r3")});
             f.server.route("/r3", {200, listXml(f.server.url(), twoWith({"b.png"}))});
         },
         {"a.png", "b.png"},
         ""},
        {"four redirects are not",
         [](LoopbackFeed& f) {
             f.serve("1", twoWith({"b.png"}));
             const std::string p = LoopbackFeed::listPath();
             f.server.route(p, {302, "", false, f.server.url("/r1")});
             f.server.route("/r1", {302, "", false, f.server.url("/r2")});
             f.server.route("/r2", {302, "", false, f.server.url("/r3")});
             // The fourth hop. /r4 holds a good list, so the row fails only if the client goes one
             // step too far.
             f.server.route("/r3", {302, "", false, f.server.url("/r4")});
             f.server.route("/r4", {200, listXml(f.server.url(), twoWith({"b.png"}))});
         },
         {},
         "MoreApps :: list:"},
        {"redirect to a file",
         [](LoopbackFeed& f) {
             f.serve("1", twoWith({"b.png"}));
             // The first address is acceptable and only the redirect's target is not, so the
             // scheme has to be checked again on each hop.
             f.server.route("/icons/b.png", {302, "", false, "file:///etc/passwd"});
         },
         {},
         "MoreApps :: icon b.png:"},
        {"cache folder is a planted link",
         [](LoopbackFeed& f) {
             f.serve("1", twoWith({"b.png"}));
             std::filesystem::create_directories(f.dir.path() / "outside");
             // The link has to be there before init(), because the cache folder is first used by
             // the update. The test body then looks into "outside" to see that nothing was written
             // through it.
             std::filesystem::create_directory_symlink(f.dir.path() / "outside",
                                                       f.storage() / CacheFolder::kRoot);
         },
         {},
         "the cache is not a plain folder"},
        {"set folder is a planted link",
         [](LoopbackFeed& f) {
             f.serve("1", twoWith({"b.png"}));
             std::filesystem::create_directories(f.dir.path() / "outside");
             std::filesystem::create_directories(f.storage() / CacheFolder::kRoot);
             // Here the update is expected to succeed in spite of the link: both icons are stored,
             // and "outside" must still be empty.
             std::filesystem::create_directory_symlink(f.dir.path() / "outside",
                                                       f.storage() / CacheFolder::kRoot / "set-1");
         },
         {"a.png", "b.png"},
         ""},
        {"every entry dropped",
         [](LoopbackFeed& f) {
             // Valid XML with no usable entry must end like a refused list, with no "Data" in the
             // record.
             f.serve("1", {{"../x.png"}, {"/y.png"}});
         },
         {},
         ""},
    };
}

TEST(HostileFeed, Table) {
    for (const auto& row : rows()) {
        SCOPED_TRACE(row.what);
        // A new folder, server and runtime for each row, so files, log lines and the stored record
        // cannot leak from one row into the next.
        LoopbackFeed f;
        row.attack(f);
        f.apps->init();
        // An ASSERT leaves the whole test, so rows after a failure here do not run; the EXPECTs
        // below let the table go on.
        ASSERT_TRUE(f.settle());
        EXPECT_EQ(f.recordNames(), row.stored);
        if (row.stored.empty()) {
            ASSERT_TRUE(f.record());
            // The feed serves version 1 in these rows, so a stored 0 shows that a failed update is
            // not marked as taken.
            EXPECT_EQ((*f.record())["versionNumber"], 0);
        }
        if (!row.log.empty()) {
            EXPECT_TRUE(f.logged(row.log)) << f.logText();
        }
        EXPECT_EQ(f.strayFiles(), Names{});
        // Only the rows that plant a link create this folder.
        if (std::filesystem::exists(f.dir.path() / "outside")) {
            EXPECT_TRUE(std::filesystem::is_empty(f.dir.path() / "outside"));
        }
        // Whatever was committed loads.
        EXPECT_EQ(f.apps->getLoadedImages().size(), row.stored.size());
    }
}

// A record edited on disk, or left by an older build, is checked again before any file is touched.
TEST(HostileFeed, StoredRecordIsCheckedAgain) {
    // The record is first committed by a real update and then edited, so everything except the
    // edited parts is genuine.
    LoopbackFeed f;
    f.serve("1", {{"a.png"}, {"b.png"}});
    f.apps->init();
    ASSERT_TRUE(f.settle());
    auto r = *f.record();
    // Index 1 is b.png, and the pushed entry repeats a.png at index 2. The log counts from one, so
    // they appear below as entries 2 and 3.
    r["Data"][1]["name"] = "../../outside.png";
    r["Data"].push_back({{"name", "a.png"}, {"scale", "0.1"}, {"downloadLink", "https://x.org/a.png"}});
    f.runtime->store.set(MoreApps::kRecord, r);
    // The version equals the committed one, so the next start works from the stored record instead
    // of fetching a new list.
    f.server.route(LoopbackFeed::versionPath(), {200, "1"});
    // Stands for a restart: a new MoreApps on the same store and files. It is built before the
    // assignment destroys the old one, so both exist for a moment.
    f.apps = std::make_unique<MoreApps>(*f.runtime, f.settings(), "GP");
    f.apps->init();
    ASSERT_TRUE(f.settle());
    ASSERT_EQ(f.apps->getLoadedImages().size(), 1u);
    EXPECT_TRUE(f.logged("stored entry 2 dropped"));
    EXPECT_TRUE(f.logged("stored entry 3 dropped"));

    // With a bad folder name no entry can be used, not even the good a.png that loaded a moment
    // ago.
    r["folder"] = "../..";
    f.runtime->store.set(MoreApps::kRecord, r);
    f.apps = std::make_unique<MoreApps>(*f.runtime, f.settings(), "GP");
    f.apps->init();
    ASSERT_TRUE(f.settle());
    EXPECT_TRUE(f.apps->getLoadedImages().empty());
    EXPECT_TRUE(f.logged("stored cache folder name is refused"));
}

// A file that cannot be opened gives an empty string rather than an error, so the caller has to
// check the size.
std::string demoIcon(const char* name) {
    std::ifstream in(std::string(BRIMWICK_SOURCE_DIR) + "/demo/feed/icons/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A cached icon that is missing, is not an image, or does not decode to its end is skipped, so no
// empty slot opens a link; the rest still load.
TEST(HostileFeed, BadCachedIconsAreSkipped) {
    const std::string jpeg = demoIcon("numbers.jpg");
    const std::string whole = png(40, 20, 0x11223344);
    // Catches a missing demo file, and leaves the half used below with more than 200 bytes.
    ASSERT_GT(jpeg.size(), 400u);
    LoopbackFeed f;
    f.serve("1", {{"a.png"}, {"b.png"}, {"c.jpg"}, {"d.png"}, {"e.png"}, {"f.png"}, {"g.jpg"}, {"h.jpg"}});
    f.server.route("/icons/b.png", {200, "<html>not an image</html>"});
    f.server.route("/icons/c.jpg", {200, png(5000, 10)});  // too many pixels
    f.server.route("/icons/e.png", {200, brokenPng(40, 20)});
    // The closing IEND chunk takes 12 bytes, so cutting 20 also takes 8 from the chunk before it.
    f.server.route("/icons/f.png", {200, whole.substr(0, whole.size() - 20)});  // cut inside its data
    f.server.route("/icons/g.jpg", {200, jpeg.substr(0, jpeg.size() / 2)});
    f.server.route("/icons/h.jpg", {200, jpeg});
    // The first run downloads and commits all eight files: bad image bytes do not stop an update,
    // they only show when the icons are loaded.
    f.apps->init();
    ASSERT_TRUE(f.settle());
    // The set's name is read from the record, since the test does not choose it. Without a commit
    // there would be no string here and get() would throw.
    const auto set = (*f.record())["folder"].get<std::string>();
    std::filesystem::remove(f.storage() / CacheFolder::kRoot / set / "d.png");
    // The second start finds d.png gone from the cache while the record still lists it.
    f.apps = std::make_unique<MoreApps>(*f.runtime, f.settings(), "GP");
    f.apps->init();
    ASSERT_TRUE(f.settle());
    std::vector<std::string> loaded;
    for (const auto& icon : f.apps->getLoadedImages()) loaded.push_back(icon.data.name);
    // The order is that of the list, with the six bad icons left out and no gaps in their place.
    EXPECT_EQ(loaded, (Names{"a.png", "h.jpg"}));
    EXPECT_TRUE(f.logged("icon skipped: b.png is not a PNG or JPEG"));
    EXPECT_TRUE(f.logged("icon skipped: c.jpg is not a PNG or JPEG"));
    EXPECT_TRUE(f.logged("icon skipped: cannot read d.png"));
    for (const char* broken : {"e.png", "f.png", "g.jpg"})
        EXPECT_TRUE(f.logged(std::string("icon skipped: ") + broken + " cannot be decoded")) << f.logText();
}

// Fifty icons of 2048 x 2048, the most the caps let through, take no more than the bar's pixel budget
// once loaded, each at most the height the bar draws it; nothing of their files is kept.
TEST(HostileFeed, LargestFeedStaysWithinThePixelBudget) {
    // Helper::_height is shared by every test in the process, so the destructor puts it back even
    // when an ASSERT returns early. The member initializer runs before the constructor body and so
    // still sees the old value.
    struct StageHeight {
        double saved = Helper::_height;
        StageHeight() { Helper::_height = 768; }
        ~StageHeight() { Helper::_height = saved; }
    } stage;
    const std::string huge = png(2048, 2048, 0xe63946ff);
    // The file has to stay under the byte cap, or the icons would be refused for their size before
    // any pixel was counted.
    ASSERT_LE(huge.size(), more_apps::kMaxIconBytes);
    LoopbackFeed f;
    std::vector<FeedEntry> entries;
    for (std::size_t i = 0; i < more_apps::kMaxEntries; ++i) {
        entries.push_back({"i" + std::to_string(i) + ".png"});
        entries.back().scale = "0.2";
    }
    f.serve("1", entries);
    // Replaces the icons that serve() set up, so it has to follow that call. Kept at full size,
    // fifty of them would take 50 x 2048 x 2048 x 4 bytes, which is 800 MiB.
    for (const auto& e : entries) f.server.route("/icons/" + e.name, {200, huge});
    f.apps->init();
    // Fifty full decodes take seconds in a sanitized build on a busy machine.
    ASSERT_TRUE(f.settle(std::chrono::seconds(120)));
    ASSERT_EQ(f.apps->getLoadedImages().size(), more_apps::kMaxEntries) << f.logText();
    std::size_t pixels = 0;
    for (const auto& icon : f.apps->getLoadedImages()) {
        ASSERT_EQ(icon.icon->numChildren(), 1);
        auto bitmap = std::dynamic_pointer_cast<rt::Bitmap>(icon.icon->getChildAt(0));
        ASSERT_TRUE(bitmap);
        const auto& image = *bitmap->image();
        // The encoded bytes must be gone after decoding, and the pixels take four bytes each with
        // no padding.
        EXPECT_TRUE(image.png.empty());
        EXPECT_EQ(image.rgba.size(), std::size_t(image.width) * std::size_t(image.height) * 4);
        EXPECT_LE(image.height, 154);  // 0.2 of 768, rounded up
        EXPECT_EQ(image.width, image.height);
        // The colour survives the shrinking.
        EXPECT_EQ(image.rgba[0], 0xe6);
        // The first pixel's red and alpha bytes, from 0xe63946ff.
        EXPECT_EQ(image.rgba[3], 0xff);
        pixels += std::size_t(image.width) * std::size_t(image.height);
    }
    // With 154 x 154 as the largest size checked above, fifty icons come to at most 1,185,800
    // pixels; the sum is measured against the bar's own limit.
    EXPECT_LE(pixels, more_apps::kBarPixels);
}

// Leftovers of an update cut short (a half-written set folder, a temporary file) are gone by the next
// start, whether or not the feed can be reached, and the committed bar loads as it was.
TEST(HostileFeed, LeftoversPlantedBeforeStartUpAreRemoved) {
    // This local Row hides the one used by the table. The two answers cover a start that finds
    // nothing new and a start that gets no version at all.
    struct Row {
        const char* what;
        Route version;
    } rows[] = {{"same version", {200, "1"}}, {"feed unreachable", {503, "down"}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        LoopbackFeed f;
        f.serve("1", {{"a.png"}, {"b.png"}});
        f.apps->init();
        ASSERT_TRUE(f.settle());
        const auto root = f.storage() / CacheFolder::kRoot;
        // The record names this folder, which makes it the only one that may survive the next
        // start.
        const auto kept = (*f.record())["folder"].get<std::string>();
        std::filesystem::create_directories(root / "set-7");
        // Each unnamed stream closes at the end of its statement, so the leftovers are fully on
        // disk before the next start looks for them.
        std::ofstream(root / "set-7" / CacheFolder::kListFile) << "<apps><download><list>";
        std::ofstream(root / "set-7" / ".tmp-99-0-c.png") << png(4, 4).substr(0, 30);
        std::ofstream(root / ".tmp-99-1-DynamicMoreApps.xml") << "<apps>";

        f.server.route(LoopbackFeed::versionPath(), row.version);
        // The committed set has to load in both cases: when the version request fails, the stored
        // icons are still used.
        f.apps = std::make_unique<MoreApps>(*f.runtime, f.settings(), "GP");
        f.apps->init();
        ASSERT_TRUE(f.settle());
        std::vector<std::string> left;
        for (const auto& e : std::filesystem::directory_iterator(root)) left.push_back(e.path().filename());
        // Comparing the whole listing catches a stray temporary file as well as the extra set
        // folder.
        EXPECT_EQ(left, Names{kept});
        EXPECT_TRUE(f.apps->isLoadingDone());
        EXPECT_EQ(f.apps->getLoadedImages().size(), 2u);
    }
}

// Whatever name or redirect leads there, a download that must stay off this machine never connects to
// it, while the same download from outside goes through.
TEST(HostileFeed, NoDownloadFromOutsideReachesThisMachine) {
    const std::string outside = outsideAddress();
    if (outside.empty()) GTEST_SKIP() << "this machine has no address outside 127.0.0.0/8";
    // Two servers are needed: "away" listens on an outside address and may be reached, while
    // "local" listens on loopback and must not be.
    FeedServer away({}, outside);
    FeedServer local;
    local.route("/secret", {200, "local service"});
    // The last colon in the address starts the port, so this gives a colon and the number.
    const std::string port = local.url().substr(local.url().rfind(':'));
    away.route("/ok", {200, "from outside"});
    // Four spellings of the same target: a literal address, a name that has to be resolved first,
    // the unspecified address, and an IPv4 address mapped into IPv6. A check on the text of the
    // address alone would not cover them all.
    away.route("/to-ip", {302, "", false, local.url("/secret")});
    away.route("/to-name", {302, "", false, "http://localhost" + port + "/secret"});
    away.route("/to-any", {302, "", false, "http://0.0.0.0" + port + "/secret"});
    away.route("/to-mapped", {302, "", false, "http://[::ffff:127.0.0.1]" + port + "/secret"});

    rt::Log log;
    rt::CurlHttpClient http(log);
    rt::Owner owner;
    // Makes the asynchronous client look synchronous. The callback runs from http.poll() and fills
    // "got". The loop waits 10 seconds, longer than the request's own 5, so the client's own
    // timeout is reported first.
    auto get = [&](const std::string& url, bool refuse) {
        rt::HttpOptions o;
        o.refuseLoopback = refuse;
        o.timeoutMs = 5000;
        std::optional<rt::HttpResult> got;
        http.getBytes(owner, url, o, [&](const rt::HttpResult& r) { got = r; });
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!got && std::chrono::steady_clock::now() < end) {
            http.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return got.value_or(rt::httpFailure(rt::HttpError::Timeout, "no answer"));
    };
    EXPECT_TRUE(get(away.url("/ok"), true).ok);
    // The redirect itself works: without the rule it reaches the local service.
    EXPECT_EQ(get(away.url("/to-ip"), false).body, "local service");
    // The fetch just above has already reached the local server, so the count is compared with
    // this value and not with zero.
    const auto before = local.paths().size();
    // The last address asks for the local server directly, so the rule is tested without a
    // redirect too.
    for (const std::string& url : {away.url("/to-ip"), away.url("/to-name"), away.url("/to-any"),
                                   away.url("/to-mapped"), local.url("/secret")}) {
        SCOPED_TRACE(url);
        const auto r = get(url, true);
        EXPECT_FALSE(r.ok);
        // Refused, and not a connection error or a timeout, shows that the rule itself stopped the
        // request.
        EXPECT_EQ(r.error, rt::HttpError::Refused) << r.message;
    }
    EXPECT_EQ(local.paths().size(), before);
}

}  // namespace
}  // namespace feedtest
