// A feed that tries to write outside the cache, smuggle entities, overflow numbers or bend links: each
// row is one attack; afterwards nothing may lie outside the cache and the record holds only what passed.
#include <gtest/gtest.h>

#include <unistd.h>

#include "app/parent/more_apps/more_apps_rules.h"
#include "tests/parent/more_apps/feed_fixture.h"

namespace feedtest {
namespace {

using Names = std::vector<std::string>;

// One case of the table: what the feed does, and what the update must leave in the record and the
// log. An empty log fragment means the log is not checked for that row.
struct Row {
    std::string what;
    // Changes the served feed after the good two-entry feed (a.png, b.png) is in place.
    std::function<void(LoopbackFeed&)> attack;
    Names stored;     // the record's names afterwards; empty: no "Data" (nothing committed)
    std::string log;  // a fragment the log must hold
};

// The good a.png comes first, so a row shows whether the bad entry alone is dropped or the whole
// update is refused.
std::vector<FeedEntry> twoWith(FeedEntry second) {
    return {{"a.png"}, std::move(second)};
}

// Replaces the reply for the list and leaves the version and the icons alone. Call it after
// serve(), which sets a list of its own on the same path.
void serveList(LoopbackFeed& f, const std::string& xml) {
    f.server.route(LoopbackFeed::listPath(), {200, xml});
}

std::vector<Row> rows() {
    const Names onlyA{"a.png"};
    // The name is captured by value because the returned function runs later, when the argument is
    // gone.
    auto name = [](std::string n) { return [n](LoopbackFeed& f) { f.serve("1", twoWith({n})); }; };
    auto scale = [](std::string s) {
        return [s](LoopbackFeed& f) {
            FeedEntry e{"b.png"};
            e.scale = s;
            f.serve("1", twoWith(e));
        };
    };
    // There are two kinds of refusal. A bad name, scale or download address costs just that entry,
    // so a.png is still stored. A bad list or version, or an icon that fails to download, commits
    // nothing. The duplicate row uses "A.PNG" against "a.png", so names that differ in case alone
    // count as the same.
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
             // The name is a good one, so the entry can be dropped for its address alone.
             FeedEntry e{"b.png"};
             e.download = "file:///etc/passwd";
             f.serve("1", twoWith(e));
         },
         onlyA, "icon address is not https"},
        {"plain http download elsewhere",
         [](LoopbackFeed& f) {
             // The icons of the loopback server also come over plain http and are accepted, so the
             // exception covers the feed's own server and not this host.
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
             // Unlike a download address, a bad click address does not cost the entry its place in
             // the record. The bar refuses it when the icon is tapped.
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
             // Two entries stand against one Img. The whole list is refused, not just the entry
             // without a partner, so even a.png is not stored.
             f.serve("1", twoWith({"b.png"}));
             serveList(f, listXml(f.server.url(), twoWith({"b.png"}), 1));
         },
         {},
         "fewer Img than list"},
        {"entity bomb",
         [](LoopbackFeed& f) {
             // Expanded, y would be 8 times 10 characters, just 80 in all, so the refusal must
             // come from the declaration itself and not from a size limit.
             f.serve("1", twoWith({"b.png"}));
             serveList(f,
                       "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY x \"xxxxxxxxxx\"><!ENTITY y "
                       "\"&x;&x;&x;&x;&x;&x;&x;&x;\">]><a><download><list>&y;</list></download></a>");
         },
         {},
         "document type or an entity"},
        {"external entity",
         [](LoopbackFeed& f) {
             f.serve("1", twoWith({"b.png"}));
             // XML writes the keyword in capitals; the small letters here show that the refusal
             // does not depend on case.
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
             // The padding is an XML comment after a complete list, so the text stays well formed
             // and its size, over 300 KiB, is what gets it refused.
             f.serve("1", twoWith({"b.png"}));
             serveList(f, listXml(f.server.url(), twoWith({"b.png"})) + "<!--" +
                              std::string(300 * 1024, 'x') + "-->");
         },
         {},
         "MoreApps :: list:"},
        {"too many entries",
         [](LoopbackFeed& f) {
             std::vector<FeedEntry> many;
             // Names i0.png to i50.png are all valid and distinct, which leaves the count, one
             // above the limit of 50, as the reason for the refusal.
             for (int i = 0; i < 51; ++i) many.push_back({"i" + std::to_string(i) + ".png"});
             f.serve("1", many);
         },
         {},
         "more than 50 entries"},
        {"list answers 404",
         [](LoopbackFeed& f) {
             f.serve("1", twoWith({"b.png"}));
             // The body is a list that would pass with status 200, so this row proves that the
             // status is checked before the body is used.
             f.server.route(LoopbackFeed::listPath(), {404, listXml(f.server.url(), twoWith({"b.png"}))});
         },
         {},
         "MoreApps :: list:"},
        {"icon answers 404 with a body",
         [](LoopbackFeed& f) {
             f.serve("1", twoWith({"b.png"}));
             // The body has a PNG's start, so again the status decides. One icon that fails to
             // download stops the commit for a.png as well.
             f.server.route("/icons/b.png", {404, png(10, 10)});
         },
         {},
         "MoreApps :: icon b.png:"},
        {"oversize icon",
         [](LoopbackFeed& f) {
             f.serve("1", twoWith({"b.png"}));
             // The start is a PNG's, so the type is not the reason; the x's alone are one byte
             // over 1 MiB.
             f.server.route("/icons/b.png", {200, png(10, 10) + std::string(1024 * 1024 + 1, 'x')});
         },
         {},
         "MoreApps :: icon b.png:"},
        {"oversize version",
         [](LoopbackFeed& f) {
             f.serve("1", twoWith({"b.png"}));
             // The text is a 1 followed by blanks, 2001 bytes in all, so its length and not its
             // first character must be what fails.
             f.server.route(LoopbackFeed::versionPath(), {200, "1" + std::string(2000, ' ')});
         },
         {},
         "MoreApps :: version:"},
        {"three redirects are followed",
         [](LoopbackFeed& f) {
             f.serve("1", twoWith({"b.png"}));
             const std::string p = LoopbackFeed::listPath();
             // The list's path, /r1 and /r2 each redirect once, which makes three hops before the
             // list at /r3.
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
             // The same chain with one hop more. /r4 holds a good list, so the number of hops is
             // the one thing wrong.
             f.server.route(p, {302, "", false, f.server.url("/r1")});
             f.server.route("/r1", {302, "", false, f.server.url("/r2")});
             f.server.route("/r2", {302, "", false, f.server.url("/r3")});
             f.server.route("/r3", {302, "", false, f.server.url("/r4")});
             f.server.route("/r4", {200, listXml(f.server.url(), twoWith({"b.png"}))});
         },
         {},
         "MoreApps :: list:"},
        {"redirect to a file",
         [](LoopbackFeed& f) {
             f.serve("1", twoWith({"b.png"}));
             // The first address is allowed, so the target of the redirect has to be checked too
             // and not just the address in the list.
             f.server.route("/icons/b.png", {302, "", false, "file:///etc/passwd"});
         },
         {},
         "MoreApps :: icon b.png:"},
        {"cache folder is a planted link",
         [](LoopbackFeed& f) {
             // The link stands before init() runs, so an icon written through it would land in
             // "outside", which the test later expects to be empty.
             f.serve("1", twoWith({"b.png"}));
             std::filesystem::create_directories(f.dir.path() / "outside");
             std::filesystem::create_directory_symlink(f.dir.path() / "outside",
                                                       f.storage() / CacheFolder::kRoot);
         },
         {},
         "the cache is not a plain folder"},
        {"set folder is a planted link",
         [](LoopbackFeed& f) {
             // Here the cache root is a real folder and just a set inside it is a link. The update
             // must still commit both icons, without writing through the link.
             f.serve("1", twoWith({"b.png"}));
             std::filesystem::create_directories(f.dir.path() / "outside");
             std::filesystem::create_directories(f.storage() / CacheFolder::kRoot);
             std::filesystem::create_directory_symlink(f.dir.path() / "outside",
                                                       f.storage() / CacheFolder::kRoot / "set-1");
         },
         {"a.png", "b.png"},
         ""},
        {"every entry dropped",
         [](LoopbackFeed& f) {
             // The list itself is well formed, but no entry is left after the name check, so there
             // is nothing to commit.
             f.serve("1", {{"../x.png"}, {"/y.png"}});
         },
         {},
         ""},
    };
}

TEST(HostileFeed, Table) {
    for (const auto& row : rows()) {
        SCOPED_TRACE(row.what);
        LoopbackFeed f;
        // The attack has to be in place before init(), which starts the update.
        row.attack(f);
        f.apps->init();
        ASSERT_TRUE(f.settle());
        EXPECT_EQ(f.recordNames(), row.stored);
        // A refused update still leaves a record, but with version 0 and not the served 1, so it
        // cannot pass for a finished one.
        if (row.stored.empty()) {
            ASSERT_TRUE(f.record());
            EXPECT_EQ((*f.record())["versionNumber"], 0);
        }
        if (!row.log.empty()) {
            EXPECT_TRUE(f.logged(row.log)) << f.logText();
        }
        EXPECT_EQ(f.strayFiles(), Names{});
        // The folder exists just in the rows that plant a link.
        if (std::filesystem::exists(f.dir.path() / "outside")) {
            EXPECT_TRUE(std::filesystem::is_empty(f.dir.path() / "outside"));
        }
        // Whatever was committed loads.
        EXPECT_EQ(f.apps->getLoadedImages().size(), row.stored.size());
    }
}

// A record edited on disk, or left by an older build, is checked again before any file is touched.
TEST(HostileFeed, StoredRecordIsCheckedAgain) {
    LoopbackFeed f;
    f.serve("1", {{"a.png"}, {"b.png"}});
    f.apps->init();
    ASSERT_TRUE(f.settle());
    // This is a copy, so the edits below reach the store only through set().
    auto r = *f.record();
    // Index 1 is "entry 2" in the log, which counts from one. The entry pushed next is the third
    // and fails because it repeats a.png.
    r["Data"][1]["name"] = "../../outside.png";
    r["Data"].push_back({{"name", "a.png"}, {"scale", "0.1"}, {"downloadLink", "https://x.org/a.png"}});
    f.runtime->store.set(MoreApps::kRecord, r);
    // The served version equals the stored one, so the edited record is loaded and not replaced by
    // a fresh list.
    f.server.route(LoopbackFeed::versionPath(), {200, "1"});
    // A new MoreApps plays the next start of the game: it has no icons in memory and must read the
    // record and the cache.
    f.apps = std::make_unique<MoreApps>(*f.ctx, f.settings(), "GP");
    f.apps->init();
    ASSERT_TRUE(f.settle());
    ASSERT_EQ(f.apps->getLoadedImages().size(), 1u);
    EXPECT_TRUE(f.logged("stored entry 2 dropped"));
    EXPECT_TRUE(f.logged("stored entry 3 dropped"));

    // r still holds the two earlier edits. A bad folder name refuses the whole set, so this time
    // even the good a.png does not load.
    r["folder"] = "../..";
    f.runtime->store.set(MoreApps::kRecord, r);
    f.apps = std::make_unique<MoreApps>(*f.ctx, f.settings(), "GP");
    f.apps->init();
    ASSERT_TRUE(f.settle());
    EXPECT_TRUE(f.apps->getLoadedImages().empty());
    EXPECT_TRUE(f.logged("stored cache folder name is refused"));
}

// A cached icon that is missing, or is not an image, is skipped and the rest still load.
TEST(HostileFeed, BadCachedIconsAreSkipped) {
    LoopbackFeed f;
    f.serve("1", {{"a.png"}, {"b.png"}, {"c.jpg"}, {"d.png"}});
    // Both replacements answer with status 200, so the update commits them. The bytes are judged
    // when the cached icons are loaded, which is why one bad icon costs only itself here.
    f.server.route("/icons/b.png", {200, "<html>not an image</html>"});
    f.server.route("/icons/c.jpg", {200, png(5000, 10)});  // too many pixels
    f.apps->init();
    ASSERT_TRUE(f.settle());
    // The set's folder name is read from the record instead of being written out in the test.
    const auto set = (*f.record())["folder"].get<std::string>();
    // Removed after the commit, so the record still names a file that is gone. The new MoreApps
    // below meets it on loading.
    std::filesystem::remove(f.storage() / CacheFolder::kRoot / set / "d.png");
    f.apps = std::make_unique<MoreApps>(*f.ctx, f.settings(), "GP");
    f.apps->init();
    ASSERT_TRUE(f.settle());
    ASSERT_EQ(f.apps->getLoadedImages().size(), 1u);
    EXPECT_EQ(f.apps->getLoadedImages()[0].data.name, "a.png");
    EXPECT_TRUE(f.logged("icon skipped: b.png is not a PNG or JPEG"));
    EXPECT_TRUE(f.logged("icon skipped: c.jpg is not a PNG or JPEG"));
    EXPECT_TRUE(f.logged("icon skipped: cannot read d.png"));
}

}  // namespace
}  // namespace feedtest
