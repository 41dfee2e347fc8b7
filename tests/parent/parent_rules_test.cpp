#include <gtest/gtest.h>

#include <vector>

#include "app/parent/parent_rules.h"

namespace {

using namespace parent_rules;

TEST(ParentLinks, AreBuiltExactlyFromTheSettings) {
    ParentConfig c;
    c.website = "https://www.example.org/";
    c.amazonStoreId = "B0X";
    c.androidPackageId = "org.example.app";
    c.androidStoreWeb = "https://play.example.com";
    c.appStoreId = "123";
    c.appStoreSlug = "my-app";
    EXPECT_EQ(privacyLink(c), "https://www.example.org/privacypolicy.php");
    EXPECT_EQ(termsLink(c), "https://www.example.org/terms_of_service.php");
    EXPECT_EQ(storeRatingLink(c, kAmazon), "amzn://apps/android?asin=B0X");
    EXPECT_EQ(storeRatingLink(c, kGP), "https://play.example.com/store/apps/details?id=org.example.app");
    EXPECT_EQ(storeRatingLink(c, kIOS),
              "itms-apps://itunes.apple.com/us/app/my-app/id123?mt=8&action=write-review");
}

TEST(ParentLinks, DemoSettingsNameOnlyReservedHosts) {
    ParentConfig c;
    for (const auto& link : {privacyLink(c), termsLink(c), storeRatingLink(c, kGP), c.supportEmail}) {
        bool reserved =
            link.find("example.org") != std::string::npos || link.find("example.com") != std::string::npos;
        EXPECT_TRUE(reserved) << link;
    }
}

TEST(FeedbackMail, SubjectNamesPlatformAndVersion) {
    EXPECT_EQ(mailSubject("GP", "1.0.0"), "Feedback for Ziduvivi Rir(GP-1.0.0)");
    EXPECT_EQ(mailSubject("IOS", "2.3.4"), "Feedback for Ziduvivi Rir(IOS-2.3.4)");
}

TEST(FeedbackMail, LinkEncodesSubjectAndBodyAsComponents) {
    ParentConfig c;
    c.supportEmail = "help@example.org";
    EXPECT_EQ(
        mailLink(c, "Feedback for Ziduvivi Rir(GP-1.0.0)", "Testix 1"),
        "mailto:help@example.org?subject=Feedback%20for%20Ziduvivi%20Rir%28GP-1.0.0%29"
        "&body=Hello%2C%0A%0AYour%20feedback%20for%20us%20%3A%0A%0A%0A%0A%2A%2A%2ADO%20NOT%20EDIT%20BELOW"
        "%2A%2A%2A%0ADevice%20%3A%20Testix%201");
}

TEST(FeedbackMail, HostileDeviceTextAddsNoRecipientAndCutsNothing) {
    ParentConfig c;
    c.supportEmail = "help@example.org";
    const std::string link = mailLink(c, "S", "A&cc=x@example.org#z?to=y@example.org");
    // One '?' and one '&' of our own, no fragment: the device text stays inside the body.
    EXPECT_EQ(std::count(link.begin(), link.end(), '?'), 1);
    EXPECT_EQ(std::count(link.begin(), link.end(), '&'), 1);
    EXPECT_EQ(link.find('#'), std::string::npos);
    EXPECT_NE(link.find("A%26cc%3Dx%40example.org%23z%3Fto%3Dy%40example.org"), std::string::npos);
}

TEST(FeedbackMail, DeviceTextIsEscapedInTheHtmlBodyAndCapped) {
    EXPECT_EQ(mailHtmlBody("<b>x</b>&\"'").substr(mailHtmlBody("").size()),
              "&lt;b&gt;x&lt;/b&gt;&amp;&quot;&#39;");
    EXPECT_EQ(
        mailHtmlBody(""),
        "Hello,<br/><br/>Your feedback for us :<br/><br/><br/><br/>***DO NOT EDIT BELOW***<br/>Device : ");
    EXPECT_EQ(deviceText(std::string(500, 'a')).size(), kDeviceCap);
    EXPECT_EQ(deviceText("a\nb\rc\x01"), "abc");
    // A cut never splits a character.
    std::string wide;
    for (int i = 0; i < 60; ++i) wide += "\xC3\xA9";
    auto cut = deviceText(wide);
    EXPECT_LE(cut.size(), kDeviceCap);
    EXPECT_EQ(cut.size() % 2, 0u);
}

TEST(GateKeys, TheSecondCharacterIsTheDigit) {
    struct Case {
        const char* name;
        std::optional<char> digit;
    } cases[] = {
        {"n0", '0'},        {"n9", '9'},          {"k5x", '5'},         {"n", std::nullopt},
        {"", std::nullopt}, {"nx", std::nullopt}, {"5n", std::nullopt}, {"instance12", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(keyDigit(c.name), c.digit) << c.name;
}

TEST(GateCheck, AgesAroundTheLimitsWithAFixedYear) {
    ParentConfig c;
    c.gateMinAge = 18;
    c.gateMaxAge = 100;
    const int year = 2026;
    struct Case {
        const char* typed;
        bool passes;
    } cases[] = {
        {"2009", false},  // 17: one below the minimum
        {"2008", true},   // exactly the minimum
        {"1926", true},   // exactly the maximum
        {"1925", false},  // one above
        {"2030", false},  // born in the future
        {"0000", false}, {"200", false}, {"20081", false}, {"20a8", false}, {"", false},
    };
    for (const auto& k : cases) EXPECT_EQ(gatePasses(c, year, k.typed), k.passes) << k.typed;
}

TEST(RatingRecord, OnlyTrueOrTheTextTrueCountsAsDone) {
    using nlohmann::json;
    struct Case {
        json record;
        bool done;
        int shown;
    } cases[] = {
        {json::object(), false, 0},
        {{{"isDone", "true"}}, true, 0},
        {{{"isDone", true}}, true, 0},
        {{{"isDone", "false"}}, false, 0},
        {{{"isDone", "yes"}}, false, 0},
        {{{"isDone", 1}}, false, 0},
        {{{"isDone", false}}, false, 0},
        {{{"ratingsShownTimes", 3}}, false, 3},
        {{{"ratingsShownTimes", "3"}}, false, 0},
        {{{"ratingsShownTimes", -2}}, false, 0},
        {{{"ratingsShownTimes", 2.5}}, false, 0},
        {{{"ratingsShownTimes", nullptr}}, false, 0},
        {{{"ratingsShownTimes", 1e30}}, false, 0},
        {json::array({1, 2}), false, 0},
        {json("true"), false, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ratingDone(c.record), c.done) << c.record.dump();
        EXPECT_EQ(shownTimes(c.record), c.shown) << c.record.dump();
    }
}

TEST(RatingCadence, PromptsAtFiveFifteenTwentyThirtyThirtyFiveOverFiftyGames) {
    RateCadence cadence;
    std::vector<int> prompts;
    for (int game = 1; game <= 50; ++game)
        if (cadence.countGame(false)) prompts.push_back(game);
    EXPECT_EQ(prompts, (std::vector<int>{5, 15, 20, 30, 35, 45, 50}));

    // A new run starts again at the fifth game.
    RateCadence next;
    for (int game = 1; game <= 4; ++game) EXPECT_FALSE(next.countGame(false));
    EXPECT_TRUE(next.countGame(false));

    RateCadence done;
    for (int game = 1; game <= 50; ++game) EXPECT_FALSE(done.countGame(true)) << game;
}

TEST(RatingRoute, ByPlatformShownTimesAndService) {
    struct Case {
        const char* platform;
        int shown;
        bool supported, review;
        RateRoute route;
    } cases[] = {
        {kAmazon, 1, true, true, RateRoute::OwnPopUp}, {kGP, 1, false, false, RateRoute::OwnPopUp},
        {kGP, 1, true, true, RateRoute::InAppReview},  {kGP, 3, true, false, RateRoute::RateDialog},
        {kGP, 4, true, true, RateRoute::OwnPopUp},     {kIOS, 2, true, true, RateRoute::InAppReview},
        {kIOS, 3, true, false, RateRoute::RateDialog}, {kIOS, 4, true, false, RateRoute::OwnPopUp},
        {kIOS, 1, false, true, RateRoute::OwnPopUp},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rateRoute(c.platform, c.shown, c.supported, c.review), c.route)
            << c.platform << " " << c.shown;
}

}  // namespace
