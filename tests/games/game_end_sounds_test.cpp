// What the child hears at a game's end and on the way out of it, the app launched and every game opened
// from its path star, under the game manager and the real transitions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/core/helper.h"
#include "app/data/progress_record.h"
#include "app/game/base_game.h"
#include "app/game/game_manager.h"
#include "app/games/built_games.h"
#include "app/kit/victory_anim_handler.h"
#include "app/screens/transitions.h"
#include "tests/games/demo_entries.h"
#include "tests/games/game_player.h"
#include "tests/games/sound_timeline.h"
#include "tests/soak/soak_app.h"
#include "tests/support/demo_data.h"
#include "tests/support/temp_dir.h"

namespace gametest {
namespace {

using rt::testing::demoInstall;
using Sound = SoundTimeline::Sound;

// The app launched on a fresh storage folder, with the sounds it plays listened to from the start.
struct Launched {
    explicit Launched(rt::Files::Watch watch = {})
        : app(demoInstall(), storage.path(), 7, std::move(watch)), timeline(app.runtime) {}

    // Home, the set selection and the set's path with the character on the entry's star, which is
    // tapped: the loading wipe opens the game.
    bool openFromPath(const std::string& set, int index) {
        if (!app.skipIntro() || !app.toSelection()) return false;
        for (const char* field :
             {ProgressRecord::kCharacterIsAt, ProgressRecord::kPathProgress, ProgressRecord::kCurrentPoint})
            ProgressRecord::write(app.ctx().rt.store, set, field, index);
        const std::string star = "star_" + std::to_string(index);
        return app.openSet(set) && app.until([&] { return app.reachable(star); }, 10'000) &&
               app.driver.tap(star) && app.settledOn("GameScreen") && app.ctx().gameManager().currentGame();
    }
    // The moment a transition's cover went up, as its sound began; nothing yet.
    std::optional<double> transitionSetUp(double from) const {
        for (const char* sound : {Transitions::kCharacterSound, Transitions::kWipeSound})
            if (const Sound* s = timeline.first(sound, from)) return s->start;
        return std::nullopt;
    }

    rt::testing::TempDir storage;
    soaktest::SoakApp app;
    SoundTimeline timeline;
};

std::string listVoices(const SoundTimeline& timeline, double from) {
    std::string out;
    for (const auto& s : timeline.sounds())
        if (s.start >= from && SoundTimeline::isVoice(s.label)) out += "\n  " + SoundTimeline::describe(s);
    return out;
}

// Every game of the registry on each bundle it has in the demo path data, at its first such entry.
std::vector<DemoEntry> everyGameBundle() {
    std::set<std::string> names;
    for (const auto& family : gameFamilies()) names.merge(family.names());
    std::vector<DemoEntry> rows;
    std::set<std::pair<std::string, std::string>> seen;
    for (auto& e : demoEntries(names, DemoChains::Whole))
        if (seen.insert({e.game, e.bundle}).second) rows.push_back(std::move(e));
    std::sort(rows.begin(), rows.end(),
              [](const DemoEntry& a, const DemoEntry& b) { return a.game + a.bundle < b.game + b.bundle; });
    return rows;
}

std::string rowName(const ::testing::TestParamInfo<DemoEntry>& info) {
    std::string bundle = info.param.bundle.substr(info.param.bundle.rfind('/') + 1);
    bundle = bundle.substr(0, bundle.find('.'));
    std::string name = info.param.game + "_on_" + bundle;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

}  // namespace

void PrintTo(const DemoEntry& e, std::ostream* os) {
    *os << e.trace();
}

namespace {

class GameEndSoundsTest : public ::testing::TestWithParam<DemoEntry> {};

// Played to its end by a child who tries one wrong answer first: no word voice or praise is cut by the
// way out (the last victory has ended and its praise been heard whole before the cover's sound begins),
// and the game's word, instruction and praise voices never talk over one another.
TEST_P(GameEndSoundsTest, TheLastWordAndPraiseAreHeardWholeAndNoVoicesOverlap) {
    const DemoEntry& e = GetParam();
    if (!std::filesystem::exists(demoInstall() / e.bundle)) GTEST_SKIP() << "no " << e.bundle;
    SCOPED_TRACE(e.trace());
    Launched run;
    ASSERT_TRUE(run.openFromPath(e.set, e.index)) << "the game did not open from its star";
    auto& runtime = run.app.runtime;
    const double opened = run.timeline.clock();
    // Whether a victory was on show as the cover went up.
    bool victoryAtSetUp = false;
    std::optional<double> setUp;
    rt::Owner watch;
    runtime.stage->onEnterFrame(watch, [&] {
        if (setUp) return;
        setUp = run.transitionSetUp(opened);
        if (setUp) victoryAtSetUp = run.app.ctx().victoryAnimHandler().clip() != nullptr;
    });
    auto testApp = run.app.app();
    const PlayReport report = playToGameOver(testApp);
    ASSERT_TRUE(report.gameOver) << report.failure;
    ASSERT_TRUE(run.app.until([&] { return setUp.has_value(); }, 30'000))
        << "no transition after \"GameOver\"";
    run.app.driver.advanceFrames(2);

    std::vector<Sound> voices;
    for (const auto& s : run.timeline.sounds())
        if (s.start >= opened && s.start < *setUp && SoundTimeline::isVoice(s.label)) voices.push_back(s);
    const std::string heard = listVoices(run.timeline, opened);
    EXPECT_FALSE(victoryAtSetUp) << "the transition began during the last victory:" << heard;
    // The word search shows no victory of the kit.
    if (e.game != "wordSearch") {
        EXPECT_TRUE(std::any_of(voices.begin(), voices.end(),
                                [](const Sound& s) { return SoundTimeline::isPraise(s.label); }))
            << "no praise heard:" << heard;
    }
    // A voice last heard in the frame before the cover went up was cut by it; one the child's own touch
    // cut earlier is the game's ordinary way.
    const double frame = 1000.0 / 24;
    for (const auto& s : voices) {
        if (SoundTimeline::isInstruction(s.label)) continue;
        EXPECT_FALSE(!s.whole && *setUp - s.end <= frame + 0.5)
            << SoundTimeline::describe(s) << " is cut by the transition at " << *setUp / 1000
            << " s:" << heard;
    }
    auto kind = [](const Sound& s) {
        return SoundTimeline::isWord(s.label) ? 0 : SoundTimeline::isPraise(s.label) ? 1 : 2;
    };
    for (std::size_t i = 0; i < voices.size(); ++i)
        for (std::size_t j = i + 1; j < voices.size(); ++j) {
            const Sound &a = voices[i], &b = voices[j];
            // Two words of two quick answers may run together; a word, the praise and the instruction
            // must not. The word search says the words found in a row one after the other.
            if (kind(a) == kind(b) && e.game != "wordSearch") continue;
            EXPECT_FALSE(std::max(a.start, b.start) + 0.5 < std::min(a.end, b.end))
                << SoundTimeline::describe(a) << " and " << SoundTimeline::describe(b)
                << " overlap:" << heard;
        }
}

INSTANTIATE_TEST_SUITE_P(EveryGame, GameEndSoundsTest, ::testing::ValuesIn(everyGameBundle()), rowName);

// Leaving by the home or the next button while the victory loads or plays: from the moment the cover
// goes up nothing of the game is heard, and a victory not yet on show never shows.
enum class Press { Home, Next };
enum class When { VictoryLoading, VictoryPlaying };

struct LeaveRow {
    Press press;
    When when;
};

// Names the case when a test of it fails.
void PrintTo(const LeaveRow& r, std::ostream* os) {
    *os << (r.press == Press::Home ? "home" : "next") << " while the victory "
        << (r.when == When::VictoryLoading ? "loads" : "plays");
}

class LeaveDuringVictoryTest : public ::testing::TestWithParam<LeaveRow> {};

TEST_P(LeaveDuringVictoryTest, NothingOfTheGameIsHeardAfterTheTransitionsSetUp) {
    const auto [press, when] = GetParam();
    const DemoEntry e{"Set_1", 0, "Missing_BottlesAndFlowersAndPineapples",
                      "Brimwick_Data/GameSWFs/Set_1/Missing_Bottles.bwb"};
    if (!std::filesystem::exists(demoInstall() / e.bundle)) GTEST_SKIP() << "no " << e.bundle;
    const std::string victoryBundle =
        std::string(VictoryAnimHandler::kFolder) + VictoryAnimHandler::STAR_ANIM;
    const std::string button = press == Press::Home ? "backButton" : "nextButton";

    // A first run finds when the first victory is asked for; the second presses so that the press
    // arrives in that very frame, before the victory's bundle can come.
    double askedAt = -1;
    if (when == When::VictoryLoading) {
        std::unique_ptr<Launched> probe;
        probe = std::make_unique<Launched>([&](const std::string& path) {
            if (askedAt < 0 && path == victoryBundle && probe) askedAt = probe->app.runtime.now();
        });
        ASSERT_TRUE(probe->openFromPath(e.set, e.index));
        auto testApp = probe->app.app();
        playToGameOver(testApp);
        ASSERT_GE(askedAt, 0) << "no victory was asked for";
    }

    std::unique_ptr<Launched> run;
    bool askedAgain = false;
    run = std::make_unique<Launched>([&](const std::string& path) {
        if (path == victoryBundle && run) askedAgain = true;
    });
    ASSERT_TRUE(run->openFromPath(e.set, e.index));
    auto& runtime = run->app.runtime;
    auto& victory = run->app.ctx().victoryAnimHandler();
    rt::Owner presser;
    bool pressed = false;
    runtime.stage->onEnterFrame(presser, [&] {
        if (pressed) return;
        const bool now = when == When::VictoryLoading ? runtime.now() + runtime.frameMs() >= askedAt - 0.5
                                                      : victory.clip() && victory.clip()->currentFrame() >= 6;
        auto* target = run->app.driver.find(button);
        if (!now || !target) return;
        // Down and up together: the tap lands in the next frame, before anything else of it.
        const rt::Point at = rt::HeadlessDriver::centreOf(*target);
        runtime.post({rt::InputEvent::Kind::PointerDown, at, 0});
        runtime.post({rt::InputEvent::Kind::PointerUp, at, 0});
        pressed = true;
    });
    const double opened = run->timeline.clock();
    auto testApp = run->app.app();
    const PlayReport report = playToGameOver(testApp);
    ASSERT_TRUE(pressed) << "the moment to press never came";
    EXPECT_FALSE(report.gameOver) << "the game ended before it was left";
    ASSERT_TRUE(run->app.until([&] { return run->transitionSetUp(opened).has_value(); }, 10'000))
        << "no transition after the press";
    const double setUp = *run->transitionSetUp(opened);
    if (when == When::VictoryLoading) {
        EXPECT_TRUE(askedAgain) << "the victory was not asked for in that frame";
    }

    bool shown = false;
    rt::Owner watch;
    runtime.stage->onEnterFrame(watch, [&] { shown = shown || victory.clip() != nullptr; });
    ASSERT_TRUE(run->app.until([&] { return !run->app.ctx().activeTransition; }, 30'000));
    if (when == When::VictoryLoading) {
        EXPECT_FALSE(shown) << "the victory showed over the closing cover";
    }
    for (const auto& s : run->timeline.sounds()) {
        if (s.end <= setUp + 0.5) continue;
        const bool ours = s.label.find(Transitions::kWipeSound) != std::string::npos ||
                          s.label.find(GameManager::kHomeClick) != std::string::npos ||
                          s.label.find(GameManager::kNextClick) != std::string::npos ||
                          s.label.find("/Bg Music/") != std::string::npos;
        EXPECT_TRUE(ours) << SoundTimeline::describe(s) << " is heard after the set-up at " << setUp / 1000
                          << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(HomeAndNext, LeaveDuringVictoryTest,
                         ::testing::Values(LeaveRow{Press::Home, When::VictoryLoading},
                                           LeaveRow{Press::Home, When::VictoryPlaying},
                                           LeaveRow{Press::Next, When::VictoryLoading},
                                           LeaveRow{Press::Next, When::VictoryPlaying}),
                         [](const ::testing::TestParamInfo<LeaveRow>& info) {
                             return std::string(info.param.press == Press::Home ? "Home" : "Next") +
                                    (info.param.when == When::VictoryLoading ? "WhileTheVictoryLoads"
                                                                             : "WhileTheVictoryPlays");
                         });

}  // namespace
}  // namespace gametest
