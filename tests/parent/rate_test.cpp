#include <gtest/gtest.h>

#include "app/core/helper.h"
#include "app/core/names.h"
#include "app/parent/custom_rate_box.h"
#include "app/parent/email.h"
#include "app/parent/rate_box.h"
#include "app/parent/rating_record.h"
#include "tests/parent/parent_fixture.h"

namespace parenttest {
namespace {

namespace screen = names::screen;
using State = PopUpState;

struct RateTest : ParentFixture {
    RateBox& rateBox() { return area().rateBox(); }
    CustomRateBox& popup() { return area().customRateBox(); }
    rt::RecordingRatingService& service() { return platform().recordedRating(); }
    // Plays n game ends. Destroying the pop-up after each one leaves it closed for the next, and
    // does nothing when no prompt came up.
    void games(int n) {
        for (int i = 0; i < n; ++i) {
            rateBox().showRatePopUp();
            frames(2);
            popup().destroy();
        }
    }
};

TEST_F(RateTest, PromptsOnTheCadenceAndCountsEveryPromptInTheRecord) {
    // Without the service a prompt takes the app's own pop-up, whose open state the loop can see.
    service().available = false;
    Helper::currentScreen = screen::kGameScreen;
    int prompts = 0;
    std::vector<int> at;
    for (int game = 1; game <= 20; ++game) {
        rateBox().showRatePopUp();
        frames(2);
        if (popup().state() == State::Open) {
            at.push_back(game);
            popup().destroy();
            ++prompts;
        }
    }
    EXPECT_EQ(at, (std::vector<int>{5, 15, 20}));
    // Three prompts in twenty games give a count of three: games that bring no prompt leave the
    // record alone.
    EXPECT_EQ(ratings()["ratingsShownTimes"], 3);
}

// The route depends on the count including the prompt being made. On GP a stored 2 makes this the
// third prompt, which still goes to the service's dialog; a stored 3 makes it the fourth, which
// goes to the app's own pop-up.
TEST_F(RateTest, RoutesByPlatformShownTimesAndService) {
    struct Case {
        const char* platform;
        int shownBefore;
        bool supported, review;
        bool ownPopUp;
        int reviews, dialogs;
    } cases[] = {
        {"Amazon", 0, true, true, true, 0, 0}, {"GP", 0, false, false, true, 0, 0},
        {"GP", 0, true, true, false, 1, 0},    {"GP", 2, true, false, false, 0, 1},
        {"GP", 3, true, true, true, 0, 0},     {"IOS", 3, true, false, true, 0, 0},
        {"IOS", 1, true, false, false, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.platform) + " " + std::to_string(c.shownBefore));
        // The new fixture comes before the platform is set, because its constructor puts the
        // platform back to GP.
        Fresh<RateTest> f;
        Helper::currentPlatform = c.platform;
        f.service().available = c.supported;
        f.service().review = c.review;
        // A row with 0 writes nothing, so it also covers a missing record.
        if (c.shownBefore)
            f.t.runtime.store.set(RatingRecord::kRecord, {{"ratingsShownTimes", c.shownBefore}});
        f.rateBox().showRateBox();
        f.frames(2);
        EXPECT_EQ(f.popup().state() == State::Open, c.ownPopUp);
        EXPECT_EQ(f.service().reviews, c.reviews);
        EXPECT_EQ(f.service().dialogs, c.dialogs);
        EXPECT_EQ(f.ratings()["ratingsShownTimes"], c.shownBefore + 1);
        // Being shown a prompt is not the same as having rated, so the prompts are not ended here.
        EXPECT_FALSE(parent_rules::ratingDone(f.ratings()));
    }
}

TEST_F(RateTest, TheDialogsRateEndsThePromptsOtherResultsDoNot) {
    // With no in-app review on offer, the early prompts go to the service's dialog, which reports
    // results back.
    service().review = false;
    rateBox().showRateBox();
    service().report(rt::RatingResult::Displayed);
    service().report(rt::RatingResult::Later);
    // No longer listening after "later".
    service().report(rt::RatingResult::Rate);
    EXPECT_FALSE(rateBox().done());
    rateBox().showRateBox();
    service().report(rt::RatingResult::Rate);
    EXPECT_EQ(ratings()["isDone"], "true");
    // Fifty games would pass the cadence several times, so the dialog count staying at 2 shows
    // that the saved record silences it.
    for (int i = 0; i < 50; ++i) rateBox().showRatePopUp();
    EXPECT_EQ(service().dialogs, 2);
}

TEST_F(RateTest, AServiceErrorIsLoggedAndTheCountStillGoesUp) {
    service().throws = true;
    rateBox().showRateBox();
    EXPECT_TRUE(logged(parent_rules::kRatingNotSupported));
    EXPECT_EQ(ratings()["ratingsShownTimes"], 1);
    // A service that throws does not lead to the app's own pop-up instead.
    EXPECT_EQ(popup().state(), State::Closed);
}

TEST_F(RateTest, AShownTimesValueThatIsNoNumberCountsAsZero) {
    t.runtime.store.set(RatingRecord::kRecord, {{"ratingsShownTimes", "lots"}, {"isDone", "no"}});
    rateBox().showRateBox();
    EXPECT_EQ(ratings()["ratingsShownTimes"], 1);
    // Either service route will do here; the sum checks that exactly one of them was taken.
    EXPECT_EQ(service().reviews + service().dialogs, 1);
}

// The frame rate is set to 24 so that a switch to the 60 used over the home screen would show.
TEST_F(RateTest, OverAGameItKeepsTheGamesFrameRateAndClosingRestoresIt) {
    Helper::currentScreen = screen::kGameScreen;
    t.runtime.stage->setFrameRate(24);
    popup().show();
    frames(2);
    ASSERT_EQ(popup().state(), State::Open);
    EXPECT_EQ(t.runtime.stage->frameRate(), 24);
    EXPECT_EQ(Helper::currentScreen, screen::kRatingScreen);
    backKey();
    EXPECT_EQ(Helper::currentScreen, screen::kGameScreen);
    EXPECT_EQ(t.runtime.stage->frameRate(), 24);
    EXPECT_EQ(keys.exitCount(), 0);
    // Closing twice does nothing.
    const int clicks = sounds(CustomRateBox::kClickSound);
    // The click count is taken after the first close, so a sound from this second one would raise
    // it.
    popup().destroy();
    EXPECT_EQ(sounds(CustomRateBox::kClickSound), clicks);
}

TEST_F(RateTest, OverTheHomeScreenItRunsAtSixtyAndClosingGivesBackTheRateItFound) {
    // 30 differs from the 60 set while open, so getting it back proves the earlier rate was
    // remembered.
    t.runtime.stage->setFrameRate(30);
    popup().show();
    frames(2);
    EXPECT_EQ(t.runtime.stage->frameRate(), 60);
    tap("CloseBtn");
    EXPECT_EQ(Helper::currentScreen, screen::kHomeScreen);
    EXPECT_EQ(t.runtime.stage->frameRate(), 30);
    // The tap and the close both click.
    EXPECT_EQ(sounds(CustomRateBox::kClickSound), 2);
}

// Asking for a screen change while the pop-up loads must drop it. The second show() also checks
// that a repeated request leaves nothing behind.
TEST_F(RateTest, LeftTheGameWhileItLoadedNothingShowsAndGameScreenIsNotRestored) {
    Helper::currentScreen = screen::kGameScreen;
    popup().show();
    popup().show();
    ctx.screenChange.ask();
    frames(2);
    EXPECT_EQ(popup().state(), State::Closed);
    EXPECT_EQ(t.runtime.stage->numChildren(), 0);
    ctx.screenChange.settle();
    Helper::currentScreen = screen::kSubSelection;
    // The pop-up never opened, so closing it must not write back the game screen it was asked for
    // from.
    popup().destroy();
    EXPECT_EQ(Helper::currentScreen, screen::kSubSelection);
}

TEST_F(RateTest, AScreenThatCameUpMeanwhileKeepsItsName) {
    Helper::currentScreen = screen::kGameScreen;
    popup().show();
    frames(2);
    // Stands for another screen taking over while the pop-up is open. Closing restores the earlier
    // name only if the rating screen is still the current one.
    Helper::currentScreen = screen::kSubSelection;
    popup().destroy();
    EXPECT_EQ(Helper::currentScreen, screen::kSubSelection);
}

TEST_F(RateTest, TheStoreLinkByPlatform) {
    struct Case {
        const char* platform;
        bool supported;
        const char* link;  // nullptr: through the rating service
    } cases[] = {
        {"Amazon", true, "amzn://apps/android?asin=B000EXAMPLE"},
        {"GP", false, "https://play.example.com/store/apps/details?id=org.example.brimwick"},
        {"GP", true, nullptr},
        {"IOS", true,
         "itms-apps://itunes.apple.com/us/app/brimwick-example/id0000000000?mt=8&action=write-review"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.platform);
        Fresh<RateTest> f;
        Helper::currentPlatform = c.platform;
        f.service().available = c.supported;
        f.popup().show();
        f.frames(2);
        ASSERT_TRUE(f.tap("ratingMc"));
        // The tap on ratingMc only asks for the gate; the store is reached after a year has passed
        // the check.
        f.passGate();
        if (c.link)
            EXPECT_EQ(f.opened(), std::vector<std::string>{c.link});
        else
            EXPECT_EQ(f.service().storePages, 1);
        EXPECT_EQ(f.ratings()["isDone"], "true");
        EXPECT_EQ(f.popup().state(), State::Closed);
    }
}

// Done is saved after a successful hand-over, not on the tap. The IOS row has a working service
// but a failing link opener and ends not done, so on IOS the store goes through the link even with
// a service present.
TEST_F(RateTest, RateUsCountsAsDoneOnlyWhenTheStoreWasReached) {
    struct Case {
        const char* platform;
        bool service;       // GP goes through the rating service where there is one
        bool opens;         // the link opener hands the link on
        bool serviceWorks;  // the service opens its store page
        bool done;
    } cases[] = {
        {"GP", false, true, true, true},       {"GP", false, false, true, false},
        {"GP", true, true, true, true},        {"GP", true, true, false, false},
        {"Amazon", false, false, true, false}, {"IOS", true, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.platform) + (c.service ? " service" : "") + (c.opens ? " opens" : "") +
                     (c.serviceWorks ? "" : " service fails"));
        Fresh<RateTest> f;
        Helper::currentPlatform = c.platform;
        f.service().available = c.service;
        f.service().throws = !c.serviceWorks;
        f.platform().recordedLinks().result = c.opens;
        f.popup().show();
        f.frames(2);
        ASSERT_TRUE(f.tap("ratingMc"));
        f.passGate();
        EXPECT_EQ(f.rateBox().done(), c.done);
        EXPECT_EQ(f.ratings().contains("isDone"), c.done);
        // Not done: the prompts carry on.
        f.service().available = false;
        f.games(5);
        // The fifth game is the first to prompt. A failed visit to the store therefore leaves a
        // count of 1 after five games, while a successful one leaves no count, read as 0.
        EXPECT_EQ(f.ratings().value("ratingsShownTimes", 0), c.done ? 0 : 1);
    }
}

TEST_F(RateTest, FeedbackWithoutAComposerOpensTheMailLink) {
    platform().recordedMail().available = false;
    platform().systemText = "A&cc=x@example.org#z";
    popup().show();
    frames(2);
    tap("feedbackMc");
    passGate();
    ASSERT_EQ(opened().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix check
    // that leaves the version open.
    EXPECT_EQ(
        opened()[0].rfind("mailto:support@example.org?subject=Feedback%20for%20Ziduvivi%20Rir%28GP-", 0), 0u);
    // The ampersand arrives as %26 and the hash as %23, so the device text stays inside the body
    // and adds no cc field.
    EXPECT_NE(opened()[0].find("Device%20%3A%20A%26cc%3Dx%40example.org%23z"), std::string::npos);
    EXPECT_EQ(popup().state(), State::Closed);
}

TEST_F(RateTest, TheComposerGetsTheEscapedBodyAndFallsBackOnFailure) {
    auto& mail = platform().recordedMail();
    platform().systemText = "<i>Os</i>";
    area().email().prepareMail();
    ASSERT_EQ(mail.composed.size(), 1u);
    EXPECT_EQ(mail.composed[0].to, "support@example.org");
    EXPECT_EQ(mail.composed[0].subject, area().email().subject());
    EXPECT_TRUE(mail.composed[0].cc.empty());
    EXPECT_NE(mail.composed[0].htmlBody.find("Device : &lt;i&gt;Os&lt;/i&gt;"), std::string::npos);
    // Compose is an interim result and keeps the listener. The first Failed opens the mail link
    // and ends the listening, so the second Failed adds nothing.
    mail.report(rt::MailResult::Compose);
    EXPECT_TRUE(opened().empty());
    mail.report(rt::MailResult::Failed);
    EXPECT_EQ(opened().size(), 1u);
    mail.report(rt::MailResult::Failed);  // no longer heard
    EXPECT_EQ(opened().size(), 1u);

    area().email().prepareMail();
    mail.report(rt::MailResult::Sent);
    // Neither Sent nor a result after it falls back to the link, so the total stays at the one
    // from the failed mail.
    mail.report(rt::MailResult::Undetermined);
    EXPECT_EQ(opened().size(), 1u);
}

// The web and mail links in the table open on GP, while a store scheme opens only on its own
// platform: market on GP, amzn on Amazon, itms-apps on IOS. A link with a space in it, or with a
// character before https, is refused as well.
TEST_F(RateTest, LinksOfAnotherSchemeNeverReachTheSystem) {
    struct Case {
        const char* platform;
        const char* link;
        bool opens;
    } cases[] = {
        {"GP", "https://www.example.org/", true},
        {"GP", "mailto:a@example.org", true},
        {"GP", "http://www.example.org/", false},
        {"GP", "file:///etc/passwd", false},
        {"GP", "amzn://apps/android?asin=1", false},
        {"Amazon", "amzn://apps/android?asin=1", true},
        {"GP", "itms-apps://x", false},
        {"IOS", "itms-apps://x", true},
        {"GP", "market://details?id=org.example", true},
        {"Amazon", "market://details?id=org.example", false},
        {"GP", "https://a b", false},
        {"GP", "-https://x", false},
        {"GP", "javascript:alert(1)", false},
    };
    for (const auto& c : cases) {
        Helper::currentPlatform = c.platform;
        // One fixture serves all rows, so the recorded links are emptied before each call.
        platform().recordedLinks().opened.clear();
        EXPECT_EQ(area().openLink(c.link), c.opens) << c.link;
        EXPECT_EQ(opened().size(), c.opens ? 1u : 0u) << c.link;
    }
}

}  // namespace
}  // namespace parenttest
