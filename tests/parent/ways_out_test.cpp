// Every way out of the app stands behind the parental gate, on every platform: a link, the store, the
// mail or a page opens only once the gate has been passed, and cancelling the gate or the back key
// gives back the screen the child was on, with its frame rate.
#include <gtest/gtest.h>

#include "app/core/helper.h"
#include "app/core/names.h"
#include "app/parent/custom_rate_box.h"
#include "app/parent/more_apps/more_apps_hooks.h"
#include "app/parent/parental_gate_handler.h"
#include "app/parent/rate_box.h"
#include "app/parent/rating_record.h"
#include "app/parent/settings_handler.h"
#include "tests/parent/parent_fixture.h"
#include "tests/support/demo_feed.h"

namespace parenttest {
namespace {

namespace screen = names::screen;
using State = PopUpState;

struct Where {
    std::string screen;
    double frameRate;
    bool operator==(const Where&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Where& w) {
    return os << w.screen << " at " << w.frameRate;
}

struct PlatformRow {
    const char* name;
    const char* value;
    bool ratingService;
    bool composer;
};

// The desktop build carries a store's value but has neither a rating service nor a mail composer.
constexpr PlatformRow kPlatforms[] = {{"GP", "GP", true, true},
                                      {"Amazon", "Amazon", true, true},
                                      {"IOS", "IOS", true, true},
                                      {"desktop", "GP", false, false}};

constexpr const char* kFeed = "https://feed.example.org/feed";

struct WaysOut : ParentFixture {
    Where where() const { return {Helper::currentScreen, t.runtime.stage->frameRate()}; }

    // Links, mails, store pages and pages handed out of the app so far.
    std::size_t leftTheApp() {
        return opened().size() + platform().recordedMail().composed.size() +
               static_cast<std::size_t>(platform().recordedRating().storePages) +
               (web ? web->loaded.size() : 0);
    }

    // A game on the screen, at its own frame rate.
    void inAGame() {
        Helper::currentScreen = screen::kGameScreen;
        t.runtime.stage->setFrameRate(24);
    }

    // The rate pop-up as the rating prompt brings it up over the game (its fourth prompt ever).
    void promptOverAGame() {
        t.runtime.store.set(RatingRecord::kRecord, {{"ratingsShownTimes", 3}});
        area().rateBox().showRateBox();
        frames(2);
        ASSERT_EQ(area().customRateBox().state(), State::Open);
    }

    void rateFromSettings() {
        openSettings();
        tap("RateBtn");
        frames(2);
        ASSERT_EQ(area().customRateBox().state(), State::Open);
    }

    // The more-apps bar on a stand-in home screen, as the launched game wires it, from the demo feed.
    void standBar() {
        platform().makeWebView = [this]() -> std::unique_ptr<rt::WebView> {
            auto view = std::make_unique<rt::RecordingWebView>();
            web = view.get();
            return view;
        };
        wireMoreApps(
            ctx, {kFeed, "", "Brimwick"}, Helper::currentPlatform,
            [this](const std::string& link) { return area().openLink(link); },
            [this] { return platform().makeWebView(); });
        ctx.moreAppsBar->moreAppsInit();
        for (int round = 0; round < 100 && !ctx.moreAppsBar->moreAppsReady(); ++round) {
            rt::testing::answerFromDemoFeed(t.http(), kFeed);
            frames(1);
        }
        ASSERT_TRUE(ctx.moreAppsBar->moreAppsReady());
        home = rt::Container::create();
        t.runtime.stage->addChild(home);
        ctx.moreAppsBar->addMoreAppsBar(*home);
        // The strip's opening scroll settles.
        frames(90);
    }

    // The feed's icons: letters (the store), numbers (the store), colours (a page), square, laid out as
    // the bar lays them: heights 0.14, 0.12 and 0.14 of the stage's, W / 40 apart.
    void tapIcon(std::size_t i) {
        const double W = Helper::_width, H = Helper::_height;
        const double sizes[] = {0.14 * H, 0.12 * H, 0.14 * H};
        double x = 0, centre = 0;
        for (std::size_t k = 0; k <= i; ++k) {
            const double left = x + W / 40;
            centre = left + sizes[k] / 2;
            x = left + 1.4 * sizes[k];
        }
        t.driver.tap(rt::Point{centre, H - 0.1 * H});
        frames(1);
    }

    rt::ContainerPtr home;
    rt::RecordingWebView* web = nullptr;
};

struct Way {
    const char* name;
    // To where the child taps from.
    void (*reach)(WaysOut&);
    // The tap that leads out.
    void (*take)(WaysOut&);
    // The rate pop-up closes once its action is done.
    bool closesOnPass;
};

const Way kWays[] = {
    {"privacy", [](WaysOut& f) { f.openSettings(); }, [](WaysOut& f) { f.tap("privacypolicy"); }, false},
    {"terms", [](WaysOut& f) { f.openSettings(); }, [](WaysOut& f) { f.tap("termsofservice"); }, false},
    {"rate us", [](WaysOut& f) { f.rateFromSettings(); }, [](WaysOut& f) { f.tap("ratingMc"); }, true},
    {"feedback", [](WaysOut& f) { f.rateFromSettings(); }, [](WaysOut& f) { f.tap("feedbackMc"); }, true},
    {"rate us over a game", [](WaysOut& f) { f.promptOverAGame(); }, [](WaysOut& f) { f.tap("ratingMc"); },
     true},
    {"feedback over a game", [](WaysOut& f) { f.promptOverAGame(); }, [](WaysOut& f) { f.tap("feedbackMc"); },
     true},
    {"store icon", [](WaysOut& f) { f.standBar(); }, [](WaysOut& f) { f.tapIcon(0); }, false},
    {"page icon", [](WaysOut& f) { f.standBar(); }, [](WaysOut& f) { f.tapIcon(2); }, false},
};

enum class Answer { Pass, Cancel, Back };
constexpr std::pair<Answer, const char*> kAnswers[] = {
    {Answer::Pass, "gate passed"}, {Answer::Cancel, "gate cancelled"}, {Answer::Back, "back key"}};

// One row: a fatal failure ends the row, not the table.
void wayOut(const PlatformRow& p, const Way& way, Answer answer) {
    Fresh<WaysOut> f;
    Helper::currentPlatform = p.value;
    f.platform().recordedRating().available = p.ratingService;
    f.platform().recordedMail().available = p.composer;
    f.t.runtime.stage->setFrameRate(60);
    if (std::string(way.name).ends_with("over a game")) f.inAGame();
    const Where start = f.where();
    way.reach(f);
    const Where from = f.where();
    way.take(f);
    f.frames(2);
    ASSERT_EQ(f.area().gate().state(), State::Open);
    EXPECT_EQ(Helper::currentScreen, screen::kParentalGate);
    EXPECT_EQ(f.leftTheApp(), 0u);
    switch (answer) {
        case Answer::Pass:
            f.type("1980");
            f.ms(ParentalGateHandler::kCheckDelayMs + 50);
            break;
        case Answer::Cancel:
            ASSERT_TRUE(f.tap("cancelBtn"));
            break;
        case Answer::Back:
            f.backKey();
            break;
    }
    f.ms(2000);
    EXPECT_EQ(f.area().gate().state(), State::Closed);
    EXPECT_EQ(f.leftTheApp(), answer == Answer::Pass ? 1u : 0u);
    EXPECT_EQ(f.where(), answer == Answer::Pass && way.closesOnPass ? start : from);
    if (f.web) {
        EXPECT_EQ(f.web->shown(), answer == Answer::Pass);
    }
    EXPECT_EQ(f.keys.exitCount(), 0);
}

TEST(WaysOutTable, NothingLeavesTheAppBeforeTheGateIsPassed) {
    for (const auto& p : kPlatforms)
        for (const auto& way : kWays)
            for (const auto& [answer, answerName] : kAnswers) {
                SCOPED_TRACE(std::string(p.name) + " / " + way.name + " / " + answerName);
                wayOut(p, way, answer);
            }
}

}  // namespace
}  // namespace parenttest
