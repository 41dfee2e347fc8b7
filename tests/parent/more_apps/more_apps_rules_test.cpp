/*
 * Checks the feature's pure rules, which need neither a server nor a stage: feed addresses, icon
 * names, links, image headers, asins and URLs. Most tests run a table of accepted and refused
 * inputs through one function. The later ones combine the rules, resolving icon addresses against
 * the list's own address and parsing whole lists to see which entries are kept. What they pin down
 * is what a feed may make the game fetch, store or open, so loosening a rule should fail a row
 * here.
 */
#include "app/parent/more_apps/more_apps_rules.h"

#include <gtest/gtest.h>

#include "runtime/net/url.h"
#include "tests/parent/more_apps/feed_fixture.h"

namespace {

using namespace more_apps;

TEST(MoreAppsRules, FeedUrlsByPlatform) {
    const FeedSettings s{"https://feeds.example.org/apps/", "", "kids"};
    EXPECT_EQ(feedUrls("GP", s)->version,
              "https://feeds.example.org/apps/versionInfo/kids-bottombar_Android.txt");
    EXPECT_EQ(feedUrls("GP", s)->list,
              "https://feeds.example.org/apps/xmlForThumbs/kids-bottombar_Android.xml");
    EXPECT_EQ(feedUrls("IOS", s)->version,
              "https://feeds.example.org/apps/versionInfo/kids-bottombar_iOS.txt");
    EXPECT_EQ(feedUrls("Amazon", s)->list,
              "https://feeds.example.org/apps/xmlForThumbs/kids-bottombar_Amazon.xml");
    // A platform without a feed yields an empty optional, not a default address.
    EXPECT_FALSE(feedUrls("Desktop", s));
}

TEST(MoreAppsRules, IconNames) {
    for (const char* good : {"a.png", "A1.PNG", "icon_2-b.jpg", "x.jpeg", "0.png"})
        EXPECT_TRUE(isIconName(good)) << good;
    // 61 letters and the extension make 65 characters, which is too long.
    const std::string tooLong = std::string(61, 'a') + ".png";
    // The name must match as a whole: separators, leading dots or punctuation, spaces, a trailing
    // newline and non-ASCII bytes are refused. The last item gives its length, 6, because a plain
    // literal would end at the embedded NUL and test just "a".
    for (const std::string& bad : std::vector<std::string>{
             "", ".png", "..png", "../a.png", "/a.png", "a/b.png", "a\\b.png", "a.png/", "a.gif", "a",
             "-a.png", "_a.png", "a b.png", "a.png\n", "\xc3\xa9.png", tooLong, std::string("a\0.png", 6)})
        EXPECT_FALSE(isIconName(bad)) << bad;
}

TEST(MoreAppsRules, LinksOpenOnlyWithAnAllowedScheme) {
    struct Row {
        const char* link;
        const char* platform;
        bool allowed;
    };
    const Row rows[] = {
        {"https://store.example.org/app?id=1", "GP", true},
        {"HTTPS://store.example.org/", "IOS", true},
        {"market://details?id=org.example", "GP", true},
        {"market://details?id=org.example", "Amazon", false},
        {"amzn://apps/android?asin=B000000001", "Amazon", true},
        {"itms-apps://apps.example.org/app/1", "IOS", true},
        {"http://store.example.org/", "GP", false},
        {"file:///etc/passwd", "GP", false},
        {"javascript:alert(1)", "GP", false},
        {"data:text/html,<b>x</b>", "GP", false},
        {"-x", "GP", false},
        {"--help", "GP", false},
        {"https://", "GP", false},
        {"https://a.org/ b", "GP", false},
        {"store.example.org/app", "GP", false},
        {"", "GP", false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(isAllowedLink(r.link, r.platform), r.allowed) << r.link << " " << r.platform;
}

TEST(MoreAppsRules, ImageHeaders) {
    auto info = readImageHeader(feedtest::png(120, 60));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->kind, ImageKind::Png);
    EXPECT_EQ(info->width, 120);
    EXPECT_EQ(info->height, 60);
    // A JPEG: SOI, an APP0 segment, then a baseline frame of 30 x 20.
    const std::string jpeg("\xff\xd8\xff\xe0\x00\x04\x00\x00\xff\xc0\x00\x11\x08\x00\x14\x00\x1e\x03", 18);
    // The reader has to step over APP0 to reach the frame; that segment's length of 4 includes its
    // own two length bytes. The frame stores height before width, so 0x0014 is the height 20 and
    // 0x001e the width 30.
    info = readImageHeader(jpeg);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->kind, ImageKind::Jpeg);
    EXPECT_EQ(info->width, 30);
    EXPECT_EQ(info->height, 20);
    // These fail for different reasons: an unsupported format, a zero width, a height of 2049 over
    // the limit, and a PNG cut at 20 bytes, just after the width and before the height. One JPEG
    // reaches its scan data without a frame and another stops inside a marker. In the last, the
    // word "png" in the text counts for nothing.
    for (const std::string& bad : std::vector<std::string>{
             std::string("GIF89a........................"), feedtest::png(0, 10), feedtest::png(10, 2049),
             feedtest::png(10, 10).substr(0, 20), std::string("\xff\xd8\xff\xda\x00\x02", 6),
             std::string("\xff\xd8\xff", 3), std::string("<html>png</html>")})
        EXPECT_FALSE(readImageHeader(bad));
}

TEST(MoreAppsRules, Asin) {
    EXPECT_EQ(asinOf("https://feeds.example.org/app?asin=B00ABCDE12"), "B00ABCDE12");
    EXPECT_EQ(asinOf("https://feeds.example.org/app?asin=B00ABCDE12&x=1"), "B00ABCDE12");
    // An asin is exactly ten capitals or digits: nine or eleven characters fail, as do lower case
    // and a percent escape.
    for (const char* bad : {"https://feeds.example.org/app", "asin=b00abcde12", "asin=B00ABCDE1",
                            "asin=B00ABCDE123", "asin=B00ABC%2F12", "asin="})
        EXPECT_FALSE(asinOf(bad)) << bad;
}

TEST(MoreAppsRules, UrlParserAndLoopback) {
    EXPECT_TRUE(rt::isSecureOrLoopbackUrl("https://feeds.example.org/x"));
    EXPECT_TRUE(rt::isSecureOrLoopbackUrl("http://127.0.0.1:8000/x"));
    EXPECT_TRUE(rt::isSecureOrLoopbackUrl("http://localhost:8000/x"));
    EXPECT_TRUE(rt::isSecureOrLoopbackUrl("http://[::1]:8000/x"));
    for (const char* bad : {"http://feeds.example.org/x", "http://127.0.0.1.example.org/",
                            "http://1270.0.0.1/", "ftp://127.0.0.1/", "file:///etc/passwd",
                            "//feeds.example.org/x", "http://127.0.0.1@evil.example.org/"})
        EXPECT_FALSE(rt::isSecureOrLoopbackUrl(bad)) << bad;
    EXPECT_EQ(rt::parseUrl("https://Feeds.Example.ORG:443/a?b=c")->host, "feeds.example.org");
}

}  // namespace

namespace {

using feedtest::FeedEntry;

// The list's last path segment is dropped first, so "../icons/a.png" climbs from
// /feed/xmlForThumbs/ to /feed/. An address starting with "//" keeps just the list's scheme and
// names its own host, which here gives plain http to an outside host and is refused.
TEST(MoreAppsRules, RelativeIconAddressesResolveAgainstTheList) {
    const std::string list = "http://127.0.0.1:8000/feed/xmlForThumbs/x-bottombar_Android.xml";
    EXPECT_EQ(rt::resolveUrl(list, "../icons/a.png"), "http://127.0.0.1:8000/feed/icons/a.png");
    EXPECT_EQ(rt::resolveUrl(list, "/a.png"), "http://127.0.0.1:8000/a.png");
    EXPECT_EQ(rt::resolveUrl(list, "https://cdn.example.org/a.png"), "https://cdn.example.org/a.png");
    // A relative address never changes the scheme or the host: the usual checks still decide.
    EXPECT_FALSE(rt::isSecureOrLoopbackUrl(rt::resolveUrl(list, "//evil.example.org/a.png").value_or("")));
    EXPECT_FALSE(rt::isSecureOrLoopbackUrl(rt::resolveUrl(list, "file:///etc/passwd").value_or("")));
}

// Icons on this machine come only from a feed on this machine: an outside feed cannot make the game
// call the services running beside it, by any spelling of the address.
TEST(MoreAppsRules, OnlyATrialFeedNamesIconsOnThisMachine) {
    // https does not excuse a loopback host in an outside list, and the whole 127 range counts, as
    // do "localhost" in capitals and the IPv6 form. The trial feed may still name outside icons
    // over https.
    struct Row {
        const char* icon;
        bool fromOutside;  // kept when the list comes from https://feeds.example.org
        bool fromTrial;    // kept when the list comes from http://127.0.0.1:8000
    } rows[] = {
        {"https://cdn.example.org/a.png", true, true},
        {"http://127.0.0.1:631/a.png", false, true},
        {"http://127.1.2.3/a.png", false, true},
        {"https://127.0.0.1:8443/a.png", false, true},
        {"https://localhost/a.png", false, true},
        {"http://LOCALHOST:9000/a.png", false, true},
        {"https://[::1]/a.png", false, true},
        {"http://cdn.example.org/a.png", false, false},  // plain http is never outside
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.icon);
        for (const bool outside : {true, false}) {
            const std::string listUrl = outside ? "https://feeds.example.org/xmlForThumbs/t.xml"
                                                : "http://127.0.0.1:8000/xmlForThumbs/t.xml";
            FeedEntry e{"a.png"};
            e.download = row.icon;
            std::string why;
            std::vector<std::string> dropped;
            auto list = parseList(feedtest::listXml("", {e}), listUrl, why, dropped);
            // A refused icon drops its entry, not the list: the parse succeeds with no entries,
            // and the reason goes to `dropped`. `why` explains a list that failed as a whole.
            ASSERT_TRUE(list) << why;
            EXPECT_EQ(list->entries.size(), (outside ? row.fromOutside : row.fromTrial) ? 1u : 0u)
                << (outside ? "outside feed" : "trial feed");
        }
    }
    std::string why;
    std::vector<std::string> dropped;
    FeedEntry local{"a.png"};
    local.download = "https://localhost/a.png";
    parseList(feedtest::listXml("", {local}), "https://feeds.example.org/t.xml", why, dropped);
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_NE(dropped[0].find("icon address is on this machine"), std::string::npos) << dropped[0];
}

}  // namespace
