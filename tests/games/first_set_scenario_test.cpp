#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/core/app_context.h"
#include "app/core/app_data.h"
#include "app/core/helper.h"
#include "app/data/progress_record.h"
#include "app/flow/launch.h"
#include "app/game/base_game.h"
#include "app/game/game_manager.h"
#include "app/screens/sub_selection_screen.h"
#include "app/screens/transitions.h"
#include "tests/games/game_player.h"
#include "tests/support/demo_data.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_runtime.h"

namespace gametest {
namespace {

using rt::testing::demoInstall;

// One launch of the app, as a process start would make it: a seeded runtime on the given storage
// folder and the app started on it through the ordinary start-up.
struct Launch {
    Launch(const std::filesystem::path& install, const std::filesystem::path& storage)
        : runtime(options(install, storage)), driver(runtime), game(launchGame(runtime)) {}
    // The app goes before the runtime it runs on.
    ~Launch() { game.reset(); }

    static rt::RuntimeOptions options(const std::filesystem::path& install,
                                      const std::filesystem::path& storage) {
        auto o = rt::testing::TestRuntime::options(install, storage, 1280, 720);
        o.seed = 7;
        return o;
    }
    AppContext& ctx() { return game->context(); }
    TestApp app() { return TestApp{runtime, driver, ctx()}; }

    rt::Runtime runtime;
    rt::HeadlessDriver driver;
    std::unique_ptr<Game> game;
};

struct Progress {
    int characterIsAt, pathProgress, currentPoint;
};

bool heard(const rt::Runtime& runtime, const std::string& file) {
    const auto labels = runtime.mixer.startedLabels();
    return std::any_of(labels.begin(), labels.end(),
                       [&](const std::string& l) { return l.find(file) != std::string::npos; });
}

// A child's first visit to the first set: the first star's game played to its end, the path moving on
// by itself into the second game, and the progress surviving a restart.
TEST(FirstSetScenario, FirstStarPlayedThePathMovesOnAndTheProgressSurvivesARestart) {
    const auto data = demoInstall() / "Brimwick_Data";
    for (const char* f : {"Set_1_SubSelection.bwb", "GameSWFs/Set_1/Missing_Bottles.bwb",
                          "GameSWFs/Set_1/Missing_FoxFlowers.bwb", "GameSWFs/Transitions/Fox_Transition.bwb",
                          "GameSWFs/UI/IntroVideo.bwb"})
        if (!std::filesystem::exists(data / f)) GTEST_SKIP() << "no " << f << " in " << data;

    rt::testing::TempDir storage;
    auto launch = std::make_unique<Launch>(demoInstall(), storage.path());

    // Waits frame by frame, bounded in virtual time so that a stuck flow fails instead of hanging.
    auto until = [&](const std::function<bool()>& done, double limitMs) {
        const double deadline = launch->runtime.now() + limitMs;
        while (!done() && launch->runtime.now() < deadline) launch->driver.advanceFrames(1);
        return done();
    };
    auto idle = [&] { return !launch->ctx().screenChange.pending() && !launch->ctx().activeTransition; };
    auto settledOn = [&](const std::string& screen) {
        return until([&] { return Helper::currentScreen == screen && idle(); }, 60'000);
    };
    auto progress = [&]() -> std::optional<Progress> {
        auto record = launch->runtime.store.get(ProgressRecord::kRecord);
        if (!record || !record->contains("Set_1")) return std::nullopt;
        const auto& set = (*record)["Set_1"];
        return Progress{set.value(ProgressRecord::kCharacterIsAt, -1),
                        set.value(ProgressRecord::kPathProgress, -1),
                        set.value(ProgressRecord::kCurrentPoint, -1)};
    };
    auto expectProgress = [&](Progress want, const char* when) {
        SCOPED_TRACE(when);
        const auto got = progress();
        ASSERT_TRUE(got) << "no Set_1 object in the progress record";
        EXPECT_EQ(got->characterIsAt, want.characterIsAt) << "CharacterIsAt";
        EXPECT_EQ(got->pathProgress, want.pathProgress) << "PathProgress";
        EXPECT_EQ(got->currentPoint, want.currentPoint) << "CurrentPoint";
    };
    auto pathChild = [&](const std::string& name) -> rt::DisplayObjectPtr {
        const auto& path = launch->ctx().subSelectionScreen().path();
        return path ? path->getChildByName(name) : nullptr;
    };
    auto frameOf = [&](const std::string& name) {
        auto clip = std::dynamic_pointer_cast<rt::Clip>(pathChild(name));
        return clip ? clip->currentFrame() : -1;
    };
    auto character = [&] { return launch->ctx().subSelectionScreen().character(); };
    // The character stands on a star: half the star's width left of it and a quarter of its height up,
    // in path coordinates.
    auto standsOn = [&](const std::string& star) {
        auto s = pathChild(star);
        auto c = character();
        return s && c && std::abs(c->x() - (s->x() - s->width() / 2)) < 1e-6 &&
               std::abs(c->y() - (s->y() - s->height() / 4)) < 1e-6;
    };
    // A bundle of the data folder loaded apart from the app (own queue and symbols), to compare with
    // what the app shows.
    rt::Owner loads;
    rt::MainQueue loadQueue;
    rt::SymbolRegistry loadSymbols;
    rt::BundleLoader loader(loadQueue, loadSymbols);
    auto loadBundle = [&](const std::filesystem::path& file) {
        rt::BundlePtr bundle;
        loader.load(loads, file, [&](rt::BundlePtr b) { bundle = std::move(b); }, {});
        loadQueue.drain(launch->runtime.log);  // the read is synchronous; its result is posted
        return bundle;
    };
    // From a fresh start to the first set's path screen, as a child taps through.
    auto toFirstSetPath = [&] {
        ASSERT_TRUE(until([&] { return launch->driver.find("skipBtn") != nullptr; }, 60'000))
            << "no intro skip button";
        ASSERT_TRUE(launch->driver.tap("skipBtn"));
        ASSERT_TRUE(settledOn("HomeScreen"));
        launch->driver.advanceMs(1300);  // the home screen's buttons come in
        ASSERT_TRUE(launch->driver.tap("playBtn"));
        ASSERT_TRUE(settledOn("Selection"));
        ASSERT_TRUE(launch->driver.tap("Set_1"));
        EXPECT_EQ(AppData::CurrentSet, "Set_1");
        // The moment the path bundle is laid out, before its tweens move.
        ASSERT_TRUE(until([&] { return Helper::currentScreen == "SubSelection"; }, 60'000));
    };

    // 1-2. Launch, skip the intro, play, choose the first set: a first visit.
    toFirstSetPath();
    if (HasFatalFailure()) return;
    expectProgress({0, 0, 1}, "first visit to the path");
    ASSERT_TRUE(character());
    ASSERT_TRUE(pathChild("entry_0") && pathChild("entry_1"));
    EXPECT_DOUBLE_EQ(character()->x(), pathChild("entry_0")->x());
    EXPECT_DOUBLE_EQ(character()->y(), pathChild("entry_0")->y());
    const double startY = character()->y();
    ASSERT_TRUE(settledOn("SubSelection"));
    launch->driver.advanceMs(1000);  // the 0.8 s entry walk
    EXPECT_DOUBLE_EQ(character()->x(), pathChild("entry_1")->x()) << "the entry walk should end on entry_1";
    EXPECT_DOUBLE_EQ(character()->y(), startY) << "the entry walk is horizontal";
    EXPECT_EQ(frameOf("star_0"), 2) << "star 0 is current";
    EXPECT_EQ(frameOf("star_1"), 3);
    EXPECT_EQ(frameOf("star_2"), 3);

    // 3. The first star: the character walks onto it, then the loading wipe opens its game with voices.
    launch->runtime.mixer.clearStartedLabels();
    ASSERT_TRUE(launch->driver.tap("star_0"));
    // After its entry walk the character walks on to star 0 first, and board 0 counts as reached.
    EXPECT_TRUE(until([&] { return standsOn("star_0"); }, 2'000)) << "no walk from entry_1 onto star 0";
    if (auto board = std::dynamic_pointer_cast<rt::Clip>(pathChild("alphabetMc_0"));
        board && board->totalFrames() > 1) {
        EXPECT_EQ(board->currentFrame(), 1) << "board 0 is reached with the walk onto star 0";
    }
    ASSERT_TRUE(until(
        [&] { return launch->ctx().activeTransition && launch->ctx().activeTransition->isWipe(); }, 10'000))
        << "no loading wipe after the tap";
    ASSERT_TRUE(settledOn("GameScreen"));
    auto& manager = launch->ctx().gameManager();
    EXPECT_EQ(launch->ctx().runningEntry.index, 0);
    ASSERT_TRUE(manager.currentGame());
    EXPECT_TRUE(heard(launch->runtime, Transitions::kWipeSound));
    EXPECT_TRUE(
        until([&] { return heard(launch->runtime, "Drag the letter you hear at the beginning of word.mp3"); },
              10'000))
        << "the entry's instruction voice";
    EXPECT_TRUE(until([&] { return heard(launch->runtime, "Word Sounds/cat.mp3"); }, 15'000))
        << "the first word's voice";
    {
        // The instruction first, then the word it asks about.
        const auto labels = launch->runtime.mixer.startedLabels();
        auto first = [&](const std::string& file) {
            return std::find_if(labels.begin(), labels.end(),
                                [&](const std::string& l) { return l.find(file) != std::string::npos; });
        };
        EXPECT_LT(first("Instruction Sounds/"), first("Word Sounds/cat.mp3"));
    }
    expectProgress({0, 0, 1}, "the first game opened");

    // 4. Played to its end by a child who tries one wrong letter first.
    auto app = launch->app();
    const PlayReport report = playToGameOver(app);
    ASSERT_TRUE(report.gameOver) << report.failure;
    EXPECT_EQ(report.rounds, 3);
    EXPECT_EQ(report.wrong, 1);
    expectProgress({0, 0, 0}, "right after GameOver");

    // The entry's character transition: its `char` clip runs on the stage with its sound.
    ASSERT_TRUE(until(
        [&] {
            auto tr = launch->ctx().activeTransition;
            return tr && !tr->isWipe() && tr->animation() && tr->animation()->parent();
        },
        10'000))
        << "no character transition after GameOver";
    auto transition = launch->ctx().activeTransition;
    EXPECT_EQ(transition->animation()->name(), "char");
    EXPECT_NE(launch->driver.find("char"), nullptr) << "the character transition is not on the stage";
    const int firstFrame = transition->animation()->currentFrame();
    launch->driver.advanceFrames(3);
    EXPECT_GT(transition->animation()->currentFrame(), firstFrame)
        << "the character transition does not play";
    EXPECT_TRUE(heard(launch->runtime, Transitions::kCharacterSound));
    // Which animal: the walker of the running cover matches the entry's bundle frame for frame.
    {
        auto walker = std::dynamic_pointer_cast<rt::Clip>(transition->animation()->getChildByName("walker"));
        auto named = loadBundle(data / "GameSWFs/Transitions/Fox_Transition.bwb");
        ASSERT_TRUE(walker && named);
        auto cover = std::dynamic_pointer_cast<rt::Clip>(named->child("clip"));
        auto reference = cover ? std::dynamic_pointer_cast<rt::Clip>(cover->getChildByName("char")) : nullptr;
        auto referenceWalker =
            reference ? std::dynamic_pointer_cast<rt::Clip>(reference->getChildByName("walker")) : nullptr;
        ASSERT_TRUE(referenceWalker);
        referenceWalker->gotoAndStop(walker->currentFrame());
        EXPECT_NEAR(walker->width(), referenceWalker->width(), 1e-6) << "not the entry's Fox_Transition";
        EXPECT_NEAR(walker->height(), referenceWalker->height(), 1e-6) << "not the entry's Fox_Transition";
    }

    // The path screen comes back with automatic advance: no back button, the character on star 0.
    ASSERT_TRUE(until([&] { return Helper::currentScreen == "SubSelection"; }, 30'000))
        << "the path screen did not come back";
    auto& path = launch->ctx().subSelectionScreen();
    EXPECT_TRUE(path.playNextGame());
    EXPECT_EQ(path.characterIsAt(), 0);
    EXPECT_TRUE(standsOn("star_0")) << "the character should wait on the star just played";
    EXPECT_EQ(launch->driver.find("backButton"), nullptr) << "no way back while the path moves on";

    // At the transition's end the character walks to star 1 and that game opens by itself.
    ASSERT_TRUE(until([&] { return !launch->ctx().activeTransition; }, 30'000));
    ASSERT_TRUE(until([&] { return !standsOn("star_0"); }, 2'000)) << "the character does not walk on";
    expectProgress({1, 0, 0}, "the walk to star 1 began");
    launch->driver.advanceMs(900);  // the 0.8 s walk
    EXPECT_TRUE(standsOn("star_1")) << "the walk should end on star 1";
    EXPECT_EQ(frameOf("star_1"), 2) << "star 1 is current once reached";
    EXPECT_EQ(frameOf("star_0"), 1) << "the star left behind is done";
    launch->runtime.mixer.clearStartedLabels();
    ASSERT_TRUE(until([&] { return Helper::currentScreen == "GameScreen" && idle(); }, 30'000))
        << "the second star's game did not open by itself";
    EXPECT_EQ(launch->ctx().runningEntry.index, 1);
    ASSERT_TRUE(manager.currentGame());
    EXPECT_TRUE(until([&] { return heard(launch->runtime, "Word Sounds/cap.mp3"); }, 15'000))
        << "the second game's word";
    expectProgress({1, 1, 0}, "the second game opened by automatic advance");
    const auto saved = launch->runtime.store.get(ProgressRecord::kRecord);
    ASSERT_TRUE(saved);
    for (const auto& line : launch->runtime.log.lines()) {
        EXPECT_EQ(line.find("Sound Not Found"), std::string::npos) << line;
        EXPECT_EQ(line.find("Uncaught"), std::string::npos) << line;
        EXPECT_EQ(line.find("not shown"), std::string::npos) << line;
    }

    // 5. A restart on the same storage folder: the record reads back as it was saved.
    launch.reset();
    launch = std::make_unique<Launch>(demoInstall(), storage.path());
    EXPECT_EQ(launch->runtime.store.get(ProgressRecord::kRecord), saved);
    toFirstSetPath();
    if (HasFatalFailure()) return;
    expectProgress({1, 1, 0}, "the path reopened after the restart");
    ASSERT_TRUE(settledOn("SubSelection"));
    launch->driver.advanceMs(1000);  // nothing should walk on a return visit
    ASSERT_TRUE(character());
    EXPECT_TRUE(standsOn("star_1")) << "the character should stand where it was left";
    EXPECT_TRUE(character()->visible());
    EXPECT_EQ(frameOf("star_0"), 1) << "star 0 is done";
    EXPECT_EQ(frameOf("star_1"), 2) << "star 1 is current";
    EXPECT_EQ(frameOf("star_2"), 3) << "star 2 is not reached yet";
    EXPECT_NE(launch->driver.find("backButton"), nullptr) << "a plain visit has its back button";
}

}  // namespace
}  // namespace gametest
