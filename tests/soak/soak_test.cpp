/*
 * Plays seeded random input against the app on the demo data, then checks that a fixed route still
 * leads back to a game. Child owns the running app and the random generator: act sends one event,
 * recover walks the route and returns a failure text, empty on success. runSeed joins the two on a
 * fresh storage folder and also searches the log for uncaught errors. The soak test runs fixed
 * blocks of seeds through it, and a failure prints the command that replays its seed alone. Replay
 * depends on every random choice coming from the one generator in the same order.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/core/helper.h"
#include "app/data/json_database.h"
#include "app/game/game_manager.h"
#include "app/game/game_registry.h"
#include "app/screens/sub_selection_screen.h"
#include "runtime/display/container.h"
#include "tests/soak/soak_app.h"
#include "tests/support/demo_data.h"
#include "tests/support/temp_dir.h"

namespace soaktest {
namespace {

using rt::testing::demoInstall;

constexpr int kEventsPerSeed = 500;
constexpr int kSeedsPerCase = 20;
constexpr int kCases = 10;  // 10 x 20 x 500 = 100,000 events

// A child at the screen: taps on what it sees and anywhere, drags, the back key, the app sent away and
// brought back, and pauses. Quitting (two backs on the home screen) is a new launch on the same storage.
class Child {
  public:
    // The same seed feeds the event generator and the app's own runtime, so one number fixes both.
    // The storage path is kept because a relaunch must find the progress saved so far.
    Child(const std::filesystem::path& storage, unsigned seed)
        : storage_(storage),
          seed_(seed),
          random_(seed),
          app_(std::make_unique<SoakApp>(demoInstall(), storage, seed)) {}

    SoakApp& app() { return *app_; }
    int launches() const { return launches_; }
    // Recoveries that reached the screen of an entry whose game is not built yet.
    int unbuilt() const { return unbuilt_; }

    void act() {
        // A quit caused by the previous event is handled first, so this event goes to a running
        // app.
        if (app_->runtime.quitRequested()) relaunch();
        // One draw from 0 to 99 sets the mix: 40% taps on named objects, 15% taps anywhere, 15%
        // drags, 8% back, 4% away and 18% waits. Changing a bound or adding a draw gives old seeds
        // a different run.
        const int pick = below(100);
        std::string what;
        if (pick < 40) {
            what = "tap seen " + tapSomethingSeen();
        } else if (pick < 55) {
            const rt::Point p = randomPoint();
            what = "tap " + text(p);
            app_->driver.tap(p);
        } else if (pick < 70) {
            const rt::Point a = randomPoint(), b = randomPoint();
            const int steps = 1 + below(12);
            what = "drag " + text(a) + " to " + text(b);
            app_->driver.drag(a, b, steps);
        } else if (pick < 78) {
            what = "back";
            app_->driver.back();
        } else if (pick < 82) {
            const int away = below(3000);
            what = "away " + std::to_string(away) + " ms";
            // Time moves on between the two calls, so the app's handling of ticks while inactive
            // is exercised too.
            app_->driver.deactivate();
            app_->driver.advanceMs(away);
            app_->driver.activate();
        } else {
            // Picks 82 to 94 wait under 1.5 s and 95 to 99 up to 8 s, so that some longer
            // animations and walks get time to finish.
            const int wait = below(pick < 95 ? 1500 : 8000);
            what = "wait " + std::to_string(wait) + " ms";
            app_->driver.advanceMs(wait);
        }
        // One to six frames follow each event, so the next one may land in the middle of whatever
        // this one started.
        app_->driver.advanceFrames(1 + below(6));
        if (trace_)
            std::printf("%7.0f %-44s -> %s%s\n", app_->runtime.now(), what.c_str(), where().c_str(),
                        state().c_str());
    }

    // With no input for up to 10 s the app settles; then the fixed way back to a game: back presses to the
    // home screen, the play button, the first set, the star its character stands on.
    std::string recover() {
        // The last event may have quit the app, and no further act follows to relaunch it.
        if (app_->runtime.quitRequested()) relaunch();
        app_->driver.activate();
        if (!app_->until([&] { return app_->still(); }, 10'000))
            return "no screen settled within 10 s, on " + where() + state();
        // Eight presses are the limit, so a screen that ignores the back key ends in a message,
        // not an endless loop.
        for (int presses = 0; presses < 8 && Helper::currentScreen != "HomeScreen"; ++presses) {
            if (Helper::currentScreen == "IntroVideo") {
                // skipIntro returns true only on the home screen, so the loop can end here.
                if (!app_->skipIntro()) return "the intro could not be skipped";
                break;
            }
            app_->driver.back();
            // The result is ignored on purpose: if nothing settles, the remaining presses run out
            // and the check after the loop reports it.
            app_->until([&] { return app_->still() && Helper::currentScreen != ""; }, 10'000);
        }
        if (Helper::currentScreen != "HomeScreen")
            return "back presses did not lead home from " + where() + state();
        if (!app_->toSelection()) return "the play button did not lead to the sets from " + where() + state();
        if (!app_->openSet("Set_1")) return "the first set did not open from " + where() + state();
        // The star the character stands on, which the path scrolls into view.
        const std::string star = "star_" + std::to_string(app_->ctx().subSelectionScreen().characterIsAt());
        if (!app_->until([&] { return app_->reachable(star); }, 10'000) || !app_->driver.tap(star))
            return "no " + star + " in view on the path";
        // hasOpened is asked before currentGame, so that a null game below means an opened screen
        // without a game and not one still on its way.
        if (!app_->settledOn("GameScreen") || !app_->ctx().gameManager().hasOpened())
            return star + "'s game screen did not open, on " + where();
        if (!app_->ctx().gameManager().currentGame()) {
            // A game not built yet: its empty screen must still lead home.
            const std::string name = app_->ctx().jsonDatabase().getGameName(app_->ctx().runningEntry.index);
            // A chain opens with its last name.
            const std::string first = name.substr(name.rfind(',') + 1);
            // A registered game that is absent from its opened screen is a failure; only an
            // unregistered one passes as not built.
            if (app_->ctx().gameRegistry().has(first)) return star + "'s game " + first + " did not open";
            if (!app_->until([&] { return app_->reachable("backButton"); }, 10'000))
                return "no home button on the screen of " + name + ", which is not built yet";
            ++unbuilt_;
        }
        return {};
    }

  private:
    // What holds the way back, for a failure's message.
    std::string state() {
        auto& ctx = app_->ctx();
        std::string s = " (screen change " + std::string(ctx.screenChange.busy() ? "busy" : "free") +
                        (ctx.screenChange.pending() ? ", pending" : "") +
                        (ctx.activeTransition ? ", a transition on the stage" : "");
        if (Helper::currentScreen == "SubSelection") {
            auto& path = ctx.subSelectionScreen();
            s += std::string(", path ") + (path.shown() ? "shown" : "not shown") +
                 (path.playNextGame() ? ", moving on by itself" : "") + ", character at " +
                 std::to_string(path.characterIsAt());
        }
        if (Helper::currentScreen == "GameScreen") {
            // The hook may be empty, so it is tested before it is called.
            const bool up = ctx.gameManager().onGameScreen();
            const bool victory = ctx.hooks.victoryShowing && ctx.hooks.victoryShowing();
            s += std::string(", game screen ") + (up ? "up" : "down") + (victory ? ", victory showing" : "");
        }
        return s + ")";
    }
    std::string where() const { return "\"" + Helper::currentScreen + "\""; }
    // The distribution includes both ends, hence n - 1: below(100) gives 0 to 99. n must be at
    // least 1.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    rt::Point randomPoint() {
        // Values in braces are evaluated left to right, so x is drawn before y and a seed gives
        // the same point on each run.
        return {std::uniform_real_distribution<double>(0, Helper::_width)(random_),
                std::uniform_real_distribution<double>(0, Helper::_height)(random_)};
    }
    void collect(const rt::DisplayObject& object, std::vector<std::pair<rt::Point, std::string>>& out) {
        // A hidden object hides its whole subtree. An unnamed object, or one centred outside the
        // window, is left out itself but its children are still visited, since they may be in
        // view.
        if (!object.visible()) return;
        if (!object.name().empty()) {
            const rt::Point c = rt::HeadlessDriver::centreOf(object);
            if (c.x >= 0 && c.y >= 0 && c.x < Helper::_width && c.y < Helper::_height)
                out.emplace_back(c, object.name());
        }
        if (object.isContainer())
            for (const auto& child : static_cast<const rt::Container&>(object).children())
                collect(*child, out);
    }
    std::string tapSomethingSeen() {
        std::vector<std::pair<rt::Point, std::string>> seen;
        collect(*app_->runtime.stage, seen);
        if (seen.empty()) {
            const rt::Point p = randomPoint();
            app_->driver.tap(p);
            return text(p);
        }
        const auto& [p, name] = seen[below(int(seen.size()))];
        // The tap goes to the point, as a finger's would, so an object lying on top may take it.
        // The name was copied by collect and stays valid even if the tap removes the object.
        app_->driver.tap(p);
        return name;
    }
    static std::string text(rt::Point p) { return std::to_string(int(p.x)) + "," + std::to_string(int(p.y)); }
    void relaunch() {
        // The old app must be gone before the new one starts: both use the same storage folder and
        // the static Helper state.
        app_.reset();
        // Seed 1000 relaunches with 8919, then 16838. random_ is not reseeded, so the child's
        // events carry on where they were.
        app_ = std::make_unique<SoakApp>(demoInstall(), storage_, seed_ + 7919 * ++launches_);
    }

    std::filesystem::path storage_;
    unsigned seed_;
    std::mt19937 random_;
    std::unique_ptr<SoakApp> app_;
    int launches_ = 0;
    int unbuilt_ = 0;
    // Being set is enough, whatever the value.
    bool trace_ = std::getenv("BRIMWICK_SOAK_TRACE") != nullptr;
};

bool haveDemoData() {
    return std::filesystem::exists(demoInstall() / "Brimwick_Data/JSON/PathData.json");
}

// One seed from launch: its events, then the stuck check. Empty when the child reached a game again.
struct SeedTally {
    int launches = 0;  // relaunches after the child quit
    int unbuilt = 0;   // recoveries ending on an entry whose game is not built yet
};

std::string runSeed(unsigned seed, int events, SeedTally& tally) {
    // Declared before the child, so the folder outlives the app that writes to it.
    rt::testing::TempDir storage;
    Child child(storage.path(), seed);
    for (int i = 0; i < events; ++i) child.act();
    std::string failure = child.recover();
    // Read after recover, so errors logged on the way back count too. A recovery failure takes
    // precedence, then the first uncaught line.
    for (const auto& line : child.app().runtime.log.lines())
        if (failure.empty() && line.find("Uncaught") != std::string::npos) failure = "logged: " + line;
    tally.launches += child.launches();
    tally.unbuilt += child.unbuilt();
    return failure;
}

std::string replayCommand(unsigned seed, int events) {
    // The event count belongs to the replay: with another count, recovery would start from a
    // different state.
    return "BRIMWICK_SOAK_SEED=" + std::to_string(seed) + " BRIMWICK_SOAK_EVENTS=" + std::to_string(events) +
           " tests/soak/soak_tests --gtest_filter=SoakReplay.OneSeed  (BRIMWICK_SOAK_TRACE=1 prints every "
           "event)";
}

class SoakTest : public ::testing::TestWithParam<int> {};

TEST_P(SoakTest, RandomChildInputNeverLeavesTheChildStuck) {
    if (!haveDemoData()) GTEST_SKIP() << "no demo data in " << demoInstall();
    const auto wallStart = std::chrono::steady_clock::now();
    SeedTally tally;
    for (int i = 0; i < kSeedsPerCase; ++i) {
        // Case 0 runs seeds 1000 to 1019 and case 9 runs 1180 to 1199, so no two cases share a
        // seed.
        const unsigned seed = 1000u + unsigned(GetParam() * kSeedsPerCase + i);
        const std::string failure = runSeed(seed, kEventsPerSeed, tally);
        // EXPECT and not ASSERT, so one stuck seed does not keep the rest of the block from
        // running.
        EXPECT_TRUE(failure.empty()) << "seed " << seed << ": " << failure
                                     << "\n  replay: (from the build folder) "
                                     << replayCommand(seed, kEventsPerSeed);
    }
    const double wallS = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::printf(
        "%d seeds, %d events, %d relaunches after a quit, %d recoveries on a game not built yet; wall %.1f "
        "s\n",
        kSeedsPerCase, kSeedsPerCase * kEventsPerSeed, tally.launches, tally.unbuilt, wallS);
}

// Range leaves out its end, giving cases 0 to 9.
INSTANTIATE_TEST_SUITE_P(Seeds, SoakTest, ::testing::Range(0, kCases),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Chunk_" + std::to_string(info.param);
                         });

// A seed printed by a failure, run alone.
TEST(SoakReplay, OneSeed) {
    const char* seed = std::getenv("BRIMWICK_SOAK_SEED");
    if (!seed) GTEST_SKIP() << "set BRIMWICK_SOAK_SEED (and BRIMWICK_SOAK_EVENTS) to replay a seed";
    if (!haveDemoData()) GTEST_SKIP() << "no demo data in " << demoInstall();
    const char* events = std::getenv("BRIMWICK_SOAK_EVENTS");
    SeedTally tally;
    const std::string failure = runSeed(unsigned(std::strtoul(seed, nullptr, 10)),
                                        events ? std::atoi(events) : kEventsPerSeed, tally);
    EXPECT_TRUE(failure.empty()) << failure;
}

}  // namespace
}  // namespace soaktest
