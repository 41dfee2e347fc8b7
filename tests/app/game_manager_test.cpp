/*
 * Checks how the game manager opens, chains, ends and leaves games, using small generated bundles
 * and test games that write each step to a shared event list. A star tap opens a game under a
 * closing cover; the game is set up at the midpoint and started when the cover is gone. From there
 * a finish, the next button, the home button or the back key leads on to a chained game or back to
 * the path. The tests compare events, stored progress, played sounds and the stage at these
 * points, also with broken or late bundles. The last test checks the registry by itself.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/core/app_data.h"
#include "app/core/helper.h"
#include "app/data/json_database.h"
#include "app/game/game_kit.h"
#include "app/game/game_manager.h"
#include "app/game/game_registry.h"
#include "app/kit/hand_tutorial.h"
#include "app/kit/star_anim_handler.h"
#include "app/kit/victory_anim_handler.h"
#include "app/screens/sub_selection_screen.h"
#include "app/screens/transitions.h"
#include "tests/app/screens_fixture.h"

namespace apptest {
namespace {

using nlohmann::json;

// The sound of a character transition. Counting its starts tells how many such transitions ran, as
// opposed to plain wipes.
const std::string kCharSound = std::string(AppData::SFXSound) + Transitions::kCharacterSound;

struct GameManagerTest : ScreensFixture {
    GameManager& manager() { return ctx.gameManager(); }
    SubSelectionScreen& path() { return ctx.subSelectionScreen(); }
    // Gives -1 when the set has no record or the record lacks the field, so absent data cannot
    // pass for star 0.
    int stored(const std::string& field, const std::string& set = "Set_1") {
        auto p = progress(set);
        return p.is_object() && p.contains(field) ? p[field].get<int>() : -1;
    }
    bool has(const std::string& event) const {
        for (const auto& e : gameEvents())
            if (e == event) return true;
        return false;
    }
    // A match at position 0 only, so this is a prefix test. The events keep their order, which
    // lets a test compare the whole sequence of games.
    std::vector<std::string> only(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& e : gameEvents())
            if (e.rfind(prefix, 0) == 0) out.push_back(e);
        return out;
    }
    // Runs until the path screen (after a game) has opened the next game and it has started.
    bool nextGameStarted() {
        // The higher limit leaves room for the character's walk before the next game opens. It
        // accepts whichever game is open; where that matters, started() checks the name.
        return runUntil([&] { return game() && game()->started() && !ctx.activeTransition; }, 4000);
    }
    // Unlike nextGameStarted(), this does not wait for the transition to be cleared, so callers
    // that need a quiet screen settle afterwards.
    bool started(const std::string& name) {
        return runUntil([&] { return game() && game()->name() == name && game()->started(); });
    }
    // Opens Set_2's chain of three games and finishes its first, up to the second having started.
    void intoTheChainsSecondGame() {
        // The ASSERTs leave only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
        // stop as well.
        toPath("Set_2");
        ms(1000);
        tap("star_0");
        ASSERT_TRUE(nextGameStarted());
        game()->finish();
        ASSERT_TRUE(started("Rhyming_Bubbles"));
    }
};

// The kit and the games know the running entry only by what the manager sets when a game opens.
TEST_F(GameManagerTest, OpeningAGameSetsTheRunningEntry) {
    toPath();
    ms(1000);
    // Planted values that fit no entry used here: if opening the game failed to set either field,
    // the checks below would see the leftover.
    ctx.runningEntry = {7, "stale.mp3"};
    tap("star_2");
    ASSERT_TRUE(runUntil([&] { return game() && game()->started(); }));
    EXPECT_EQ(ctx.runningEntry.index, 2);
    EXPECT_EQ(ctx.runningEntry.instructionSound, ctx.jsonDatabase().getInstructionSound(2));
}

TEST_F(GameManagerTest, AGameGetsItsBundleButtonsAndEntryThenStartsWhenTheCoverIsGone) {
    toPath();
    ms(1000);
    tap("star_1");
    ASSERT_TRUE(runUntil([&] { return game() != nullptr; }));
    // Made while the cover closes, set up at the midpoint, started at the end.
    EXPECT_FALSE(game()->isSetUp());
    // The steps are caught one at a time: the game exists but is not set up, then it is set up but
    // not started while the transition still runs. The screen name has already changed by then, so
    // the name alone does not show that a game is ready.
    ASSERT_TRUE(runUntil([&] { return game()->isSetUp(); }));
    EXPECT_FALSE(game()->started());
    EXPECT_TRUE(ctx.activeTransition);
    EXPECT_EQ(Helper::currentScreen, "GameScreen");
    EXPECT_TRUE(has("setHome:Missing_Fishing:fish:sh:ship,shop"));
    auto home = manager().homeButton();
    ASSERT_TRUE(home);
    // The home button is the path's own back button, when the path has one, and not a second copy.
    // Later tests rely on this when they check whose container holds it.
    EXPECT_EQ(home, path().backButton() ? path().backButton() : home);
    // Both buttons are placed at the midpoint but stay hidden until the cover is gone.
    EXPECT_FALSE(home->visible());
    EXPECT_FALSE(manager().nextButton()->visible());
    auto& stage = *t.runtime.stage;
    // The home button lies above the next button, both above the game.
    EXPECT_GT(stage.getChildIndex(home.get()), stage.getChildIndex(manager().nextButton().get()));
    EXPECT_GT(stage.getChildIndex(manager().nextButton().get()),
              stage.getChildIndex(game()->container().get()));
    ASSERT_TRUE(settle());
    EXPECT_TRUE(game()->started());
    EXPECT_TRUE(home->visible());
    EXPECT_TRUE(manager().nextButton()->visible());
    auto b = home->boundsIn(nullptr);
    // All three measures come from the stage height, the horizontal margin too: 21.6 from the
    // left, 14.4 from the top and 86.4 high on a height of 720.
    EXPECT_NEAR(b.x, 0.03 * 720, 1e-6);
    EXPECT_NEAR(b.y, 0.02 * 720, 1e-6);
    EXPECT_NEAR(b.height, 0.12 * 720, 1e-6);
    auto n = manager().nextButton()->boundsIn(nullptr);
    // The next button sits flush in the bottom right corner of the 1280 by 720 stage.
    EXPECT_NEAR(n.right(), 1280, 1e-6);
    EXPECT_NEAR(n.bottom(), 720, 1e-6);
}

TEST_F(GameManagerTest, GameOverRecordsTheEntryAndThePathWalksOnToTheNextGame) {
    toGame(1);  // a far star: opened out of order
    game()->finish();
    // Read with no frame in between: the result is stored within the finish call, before any
    // transition has had time to run.
    EXPECT_EQ(stored("CurrentPoint"), 1);
    ASSERT_TRUE(runUntil([&] { return path().shown(); }));
    EXPECT_EQ(startedCount(kCharSound), 1);
    EXPECT_TRUE(path().playNextGame());
    // While the character walks on, the path does not take its back button back and its strip
    // cannot be scrolled, so nothing can interrupt the walk.
    EXPECT_NE(path().backButton()->parent(), path().container().get());
    EXPECT_TRUE(path().scroller()->paused());
    ASSERT_TRUE(runUntil([&] { return !ctx.screenChange.pending(); }));
    EXPECT_TRUE(ctx.screenChange.running());  // the back key stays off while the character walks on
    ASSERT_TRUE(nextGameStarted());
    EXPECT_EQ(ctx.runningEntry.index, 2);
    EXPECT_EQ(stored("CharacterIsAt"), 2);
    // PathProgress moves on only from the star just left. Here star 1 was finished while the
    // progress stood at 0, so it stays at 0, although the character walks to star 2.
    EXPECT_EQ(stored("PathProgress"), 0);  // it was not 1
    EXPECT_FALSE(ctx.screenChange.running());
}

TEST_F(GameManagerTest, PlayingOnInOrderMovesPathProgressAtTheMidpointOfTheNextWipe) {
    toGame(0);
    game()->finish();
    // The first wait sees the path standing with the change into it done; the second catches the
    // next change, which begins only after the walk.
    ASSERT_TRUE(runUntil([&] { return path().shown() && !ctx.screenChange.pending(); }));
    ASSERT_TRUE(runUntil([&] { return ctx.screenChange.pending(); }));  // the wipe towards game 1
    EXPECT_EQ(stored("PathProgress"), 0);
    // The path disappears at the midpoint of the wipe. The value is 0 just before and 1 just
    // after, which pins the write to that moment.
    ASSERT_TRUE(runUntil([&] { return !path().shown(); }));
    EXPECT_EQ(stored("PathProgress"), 1);
    ASSERT_TRUE(nextGameStarted());
    // Replaying an earlier star never moves it.
    game()->finish();
    ASSERT_TRUE(nextGameStarted());
    EXPECT_EQ(stored("PathProgress"), 2);
    EXPECT_EQ(stored("CurrentPoint"), 1);
}

TEST_F(GameManagerTest, AChainPlaysFromTheLastNameToTheFirstThenThePathWalksOn) {
    toPath("Set_2");
    ms(1000);
    tap("star_0");
    ASSERT_TRUE(nextGameStarted());
    EXPECT_EQ(game()->name(), "Sightword_TreasureBox");
    game()->finish();
    // The entry counts as reached as soon as the chain's first game is finished, not at the end of
    // the chain. A new record holds 1 here, so the 0 was written.
    EXPECT_EQ(stored("CurrentPoint", "Set_2"), 0);
    ASSERT_TRUE(started("Rhyming_Bubbles"));
    game()->finish();
    ASSERT_TRUE(started("Rhyming_Cat"));
    // The last game of the chain is already open, so none is left to follow and its finish leads
    // to the path.
    EXPECT_FALSE(manager().multipleGames());
    game()->finish();
    ASSERT_TRUE(runUntil([&] { return path().shown(); }));
    ASSERT_TRUE(nextGameStarted());
    EXPECT_EQ(game()->name(), "Missing_Fishing");
    EXPECT_EQ(only("setHome:"), (std::vector<std::string>{"setHome:Sightword_TreasureBox:chainC:ck:duck,sock",
                                                          "setHome:Rhyming_Bubbles:chainB:ck:duck,sock",
                                                          "setHome:Rhyming_Cat:chainA:ck:duck,sock",
                                                          "setHome:Missing_Fishing:fish:sh:ship,shop"}));
    // Two character transitions between the three chained games and one back to the path make
    // three; the opening wipes do not play this sound.
    EXPECT_EQ(startedCount(kCharSound), 3);
    EXPECT_EQ(stored("CharacterIsAt", "Set_2"), 1);
}

TEST_F(GameManagerTest, TheBackKeyInsideAChainLeadsToThePathWithoutProgress) {
    ASSERT_NO_FATAL_FAILURE(intoTheChainsSecondGame());
    ASSERT_TRUE(settle());
    t.driver.back();
    ASSERT_TRUE(settle());
    EXPECT_EQ(Helper::currentScreen, "SubSelection");
    EXPECT_FALSE(path().playNextGame());
    EXPECT_FALSE(manager().multipleGames());
    // This 0 comes from the first game, which was finished before the back key was pressed;
    // leaving the second adds nothing.
    EXPECT_EQ(stored("CurrentPoint", "Set_2"), 0);
    // The chain is over: its entry opens from its first game again.
    ms(1000);
    tap("star_0");
    ASSERT_TRUE(nextGameStarted());
    EXPECT_EQ(game()->name(), "Sightword_TreasureBox");
}

// A way out that cannot be shown leaves the child in the chain: its next game still follows this one.
TEST_F(GameManagerTest, ARefusedWayOutOfAChainKeepsTheChainGoing) {
    ASSERT_NO_FATAL_FAILURE(intoTheChainsSecondGame());
    ASSERT_TRUE(settle());
    const std::string wipe = std::string(Transitions::kFolder) + Transitions::Transition_1;
    // The wipe's bundle becomes unreadable, so the way to the path cannot be shown. The request is
    // then dropped and the game stays on the screen with its chain intact.
    writeFile(wipe, "not json {");
    t.driver.back();
    ASSERT_TRUE(settle());
    EXPECT_EQ(Helper::currentScreen, "GameScreen");
    EXPECT_TRUE(manager().multipleGames());
    // Restored before the game ends, so that only the refused back press had to do without its
    // wipe.
    writeFile(wipe, wipeBundle(12));
    game()->finish();
    ASSERT_TRUE(started("Rhyming_Cat"));
    EXPECT_EQ(stored("CurrentPoint", "Set_2"), 0);
}

TEST_F(GameManagerTest, TheNextButtonSkipsTheChainAndAdvancesWithoutProgress) {
    toPath("Set_2");
    ms(1000);
    tap("star_0");
    ASSERT_TRUE(nextGameStarted());
    auto next = manager().nextButton();
    ASSERT_TRUE(tap("nextButton"));
    // The second tap falls into the change that the first one began. The click count further down
    // shows that it was ignored.
    tap("nextButton");
    ASSERT_TRUE(runUntil([&] { return path().shown(); }));
    EXPECT_TRUE(path().playNextGame());
    ASSERT_TRUE(nextGameStarted());
    EXPECT_EQ(game()->name(), "Missing_Fishing");
    EXPECT_TRUE(has("setHome:Missing_Fishing:fish:sh:ship,shop"));
    // The rest of the chain is skipped without its games ever being created, not opened and closed
    // in passing.
    EXPECT_FALSE(has("make:Rhyming_Bubbles"));
    EXPECT_EQ(stored("CurrentPoint", "Set_2"), 1);  // as created
    // The walk from star 0 to star 1 moves PathProgress even though no game was finished;
    // CurrentPoint keeps its first value.
    EXPECT_EQ(stored("PathProgress", "Set_2"), 1);
    EXPECT_EQ(clicks("Pop Click 2.mp3"), 3);  // play, star, next
    // The same button, armed again.
    EXPECT_EQ(manager().nextButton(), next);
    // The pointer comparison shows that one button serves each game. It has to respond again here
    // although it was spent on the game before.
    ASSERT_TRUE(tap("nextButton"));
    ASSERT_TRUE(runUntil([&] { return ctx.screenChange.pending(); }, 100));
}

struct LeaveCase {
    const char* what;
    bool backKey;
};

// Names the case when a test of it fails.
void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.what;
}

class LeaveGameTest : public GameManagerTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveGameTest, HomeAndTheBackKeyReturnToThePathWithoutAWalkOrProgress) {
    const auto& c = GetParam();
    toGame(2);
    // A copy of the whole record, so the later comparison also notices a field that no single
    // check names.
    const json before = progress("Set_1");
    if (c.backKey)
        t.driver.back();
    else
        ASSERT_TRUE(tap("backButton"));
    // A GameOver while leaving, the next button and a second home press: none starts anything.
    game()->finish();
    tap("nextButton");
    t.driver.back();
    ASSERT_TRUE(settle());
    EXPECT_EQ(Helper::currentScreen, "SubSelection") << c.what;
    EXPECT_FALSE(path().playNextGame()) << c.what;
    EXPECT_EQ(progress("Set_1"), before) << c.what;
    // Of the exits tried, only the first may click. A second click would mean that a later press
    // was taken while the way out was already running.
    EXPECT_EQ(clicks("Catch click-full.mp3"), 1) << c.what;
    EXPECT_EQ(startedCount(kCharSound), 0) << c.what;
    // Each transition announces itself twice: to the selection, to the path, into the game and
    // back make 4 * 2 = 8.
    EXPECT_EQ(overs, 8) << c.what;  // four transitions
    // The extra frames give a late walk or a stray change time to show itself before the checks
    // that nothing happened.
    frames(60);
    EXPECT_EQ(path().characterIsAt(), 2) << c.what;
    EXPECT_EQ(ctx.activeTransition, nullptr) << c.what;
    EXPECT_EQ(path().backButton()->parent(), path().container().get()) << c.what;
    EXPECT_FALSE(ctx.screenChange.running()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, LeaveGameTest,
                         ::testing::Values(LeaveCase{"home button", false}, LeaveCase{"back key", true}));

// What the kit shows over a game stays under the closing cover and goes with the game at the midpoint;
// none of it calls the game back once the way out has begun.
enum class KitPiece { Victory, StarBurst, DragHand };
enum class WayOut { Home, Next, GameOver };

struct KitUnderCoverCase {
    KitPiece piece;
    WayOut way;
};

// Names the case when a test of it fails.
void PrintTo(const KitUnderCoverCase& c, std::ostream* os) {
    // Indexed by the enumerator's value, so both arrays have to keep the order of KitPiece and
    // WayOut.
    static const char* kPiece[] = {"victory", "star burst", "drag hand"};
    static const char* kWay[] = {"home", "next", "game over"};
    *os << kPiece[static_cast<int>(c.piece)] << " then " << kWay[static_cast<int>(c.way)];
}

class KitUnderCoverTest : public GameManagerTest, public ::testing::WithParamInterface<KitUnderCoverCase> {
  protected:
    void SetUp() override {
        // A victory shorter than the wipe's closing, so that it would end, and call back, before the
        // midpoint.
        auto variant = [](int frame) {
            // Start and end frame are the same, so each variant occupies a single frame of the
            // main clip and the two never show together.
            auto clip = clipChild("clip", 6, json::array({rectChild("marker", 10, 10)}), 1600, 900);
            clip["from"] = clip["to"] = frame;
            return clip;
        };
        writeFile(std::string(VictoryAnimHandler::kFolder) + VictoryAnimHandler::STAR_ANIM,
                  bundle(json::array({clipChild("mainAct", 2, json::array({variant(1), variant(2)}))})));
        // The burst has 40 frames against the victory's 6, so it is still playing when the cover
        // closes over it.
        auto anim = clipChild(StarAnimHandler::kStarAnimation, 40, json::array(), 400, 400);
        auto mainAct = clipChild(StarAnimHandler::kMainAct, 1, json::array({anim}), 200, 200);
        // The burst is chosen by label, so the generated clip needs the label that the test asks
        // for.
        mainAct["clip"]["labels"] = {{StarAnimHandler::kMulticolorStars, 1}};
        writeFile(std::string(StarAnimHandler::kFolder) + StarAnimHandler::STAR_ANIM,
                  bundle(json::array({mainAct})));
    }
    // On the stage, all the way up.
    static bool onStage(const rt::DisplayObjectPtr& object, const rt::Stage& stage) {
        // Follows the parents up to the stage. An object that still has a parent counts as gone
        // when one of its ancestors has been detached.
        for (const rt::DisplayObject* o = object.get(); o; o = o->parent())
            if (o == &stage) return true;
        return false;
    }
    // Gives null when the piece is not being shown, so one check serves all three kinds.
    rt::DisplayObjectPtr shown(KitPiece piece) {
        switch (piece) {
            case KitPiece::Victory:
                return ctx.victoryAnimHandler().clip();
            case KitPiece::StarBurst:
                return ctx.starAnimHandler().burst();
            case KitPiece::DragHand:
                return ctx.handTutorial().hand();
        }
        return nullptr;
    }
};

TEST_P(KitUnderCoverTest, ShowsUnderTheClosingCoverGoesAtTheMidpointAndNeverCallsBack) {
    const auto& c = GetParam();
    toGame(2);
    auto* g = game();
    ASSERT_TRUE(g);
    // The manager drops the game at the midpoint: its name is read while it lives.
    const std::string removed = "remove:" + g->name();
    int callbacks = 0;
    auto target = rt::Shape::create();
    target->fillRect(0, 0, 40, 40, 0x00ff00);
    g->container()->addChild(target);
    switch (c.piece) {
        case KitPiece::Victory:
            // Of the three pieces, this one is given a callback. It shares the counter with the
            // sound started below, so a single count covers both.
            ASSERT_TRUE(
                ctx.victoryAnimHandler().showVictory(g->container(), {}, g->owner(), [&] { ++callbacks; }));
            break;
        case KitPiece::StarBurst:
            ctx.starAnimHandler().showStars(g->container(), target, StarAnimHandler::kMulticolorStars);
            break;
        case KitPiece::DragHand:
            ctx.handTutorial().DragAnimation(g->container(), target.get(), g->container().get(), target.get(),
                                             g->container().get());
            break;
    }
    ASSERT_TRUE(runUntil([&] { return shown(c.piece) != nullptr; }, 100));
    // A sound of the round whose end would move the game on.
    g->playSound(std::string(AppData::OtherSound) + "Catch click-full.mp3", 1, [&] { ++callbacks; });
    switch (c.way) {
        case WayOut::Home:
            ASSERT_TRUE(tap("backButton"));
            break;
        case WayOut::Next:
            ASSERT_TRUE(tap("nextButton"));
            break;
        case WayOut::GameOver:
            g->finish();
            break;
    }
    // Waits until the cover is on the stage and at least at its second frame. Earlier the check
    // would prove nothing, since the way out would hardly have begun.
    ASSERT_TRUE(runUntil(
        [&] {
            auto& tr = ctx.activeTransition;
            return tr && tr->cover() && tr->cover()->parent() && tr->anim()->currentFrame() >= 2;
        },
        100));
    EXPECT_TRUE(onStage(shown(c.piece), *t.runtime.stage)) << "still shown at the cover's second frame";
    // The remove event marks the midpoint. The piece may then be null or merely off the stage;
    // both count as gone.
    ASSERT_TRUE(runUntil([&] { return has(removed); }, 400));
    EXPECT_FALSE(shown(c.piece) && onStage(shown(c.piece), *t.runtime.stage)) << "gone after the midpoint";
    ASSERT_TRUE(settle());
    // Both the victory and the sound would have ended within this time, so a callback that was
    // still armed would be counted.
    frames(60);
    EXPECT_EQ(callbacks, 0);
}

// All nine pairs of piece and way out, since each way reaches the midpoint by its own path.
INSTANTIATE_TEST_SUITE_P(Cases, KitUnderCoverTest,
                         ::testing::Values(KitUnderCoverCase{KitPiece::Victory, WayOut::Home},
                                           KitUnderCoverCase{KitPiece::Victory, WayOut::Next},
                                           KitUnderCoverCase{KitPiece::Victory, WayOut::GameOver},
                                           KitUnderCoverCase{KitPiece::StarBurst, WayOut::Home},
                                           KitUnderCoverCase{KitPiece::StarBurst, WayOut::Next},
                                           KitUnderCoverCase{KitPiece::StarBurst, WayOut::GameOver},
                                           KitUnderCoverCase{KitPiece::DragHand, WayOut::Home},
                                           KitUnderCoverCase{KitPiece::DragHand, WayOut::Next},
                                           KitUnderCoverCase{KitPiece::DragHand, WayOut::GameOver}));

TEST_F(GameManagerTest, AGameOverIsTakenOnlyFromTheCurrentGameAndOnce) {
    toGame(2);
    // The event has the right name but comes from the stage and not from the running game, so it
    // must change nothing: the stored value is still the 1 of a new record.
    t.runtime.stage->dispatchEvent(GameManager::GAME_OVER);  // not the game's
    frames(2);
    EXPECT_EQ(stored("CurrentPoint"), 1);
    EXPECT_FALSE(ctx.screenChange.pending());
    game()->finish();
    // The repeated finish and the stage event arrive while the first finish is being handled. One
    // character sound at the end shows that a single transition came of it.
    game()->finish();
    t.runtime.stage->dispatchEvent(GameManager::GAME_OVER);
    EXPECT_EQ(stored("CurrentPoint"), 2);
    ASSERT_TRUE(settle());
    EXPECT_EQ(startedCount(kCharSound), 1);
}

TEST_F(GameManagerTest, AfterTheLastStarThePathIsAPlainVisitAndTheBackKeyWorksAgain) {
    // Places the child one star before the end, so star 4 can be opened and finished without
    // playing the whole set.
    storeProgress("Set_1", {{"CharacterIsAt", 3}, {"PathProgress", 3}, {"CurrentPoint", 3}});
    toPath();
    tap("star_4");
    ASSERT_TRUE(nextGameStarted());
    game()->finish();
    ASSERT_TRUE(runUntil([&] { return path().shown(); }));
    // No star follows the last one, so there is no walk to protect. The path gets its back button
    // at once, and the back key works as soon as the cover is gone.
    EXPECT_FALSE(path().playNextGame());
    EXPECT_EQ(path().backButton()->parent(), path().container().get());
    EXPECT_TRUE(ctx.screenChange.running());  // until the cover is gone
    ASSERT_TRUE(settle());
    EXPECT_FALSE(ctx.screenChange.running());
    EXPECT_EQ(stored("CharacterIsAt"), 4);
    EXPECT_EQ(stored("PathProgress"), 3);  // a tapped star never moves it
    EXPECT_EQ(stored("CurrentPoint"), 4);
    t.driver.back();
    ASSERT_TRUE(settle());
    EXPECT_EQ(Helper::currentScreen, "Selection");
}

TEST_F(GameManagerTest, ATornDownGameNeverAnswersTheBackKeyButAPathWithoutItsBundleLeadsBack) {
    toGame(2);
    // Removed while the game is open, so the path was fine on the way in and fails to load only on
    // the way back.
    std::filesystem::remove(install() / "Brimwick_Data/Set_1_SubSelection.bwb");
    tap("backButton");
    ASSERT_TRUE(settle());
    EXPECT_FALSE(manager().onGameScreen());
    EXPECT_EQ(Helper::currentScreen, "SubSelection");
    // Under its old name the torn-down game does not answer.
    Helper::currentScreen = "GameScreen";
    t.driver.back();
    frames(3);
    EXPECT_FALSE(ctx.screenChange.pending());
    EXPECT_EQ(clicks("Catch click-full.mp3"), 1);
    // The path that stands without its bundle leads back to the selection.
    Helper::currentScreen = "SubSelection";
    t.driver.back();
    ASSERT_TRUE(settle());
    EXPECT_EQ(Helper::currentScreen, "Selection");
}

struct BrokenGameCase {
    const char* what;
    // The first entry of the set, the one that the test opens; a sound second entry follows it in
    // the data.
    json entry0;
    std::string file;  // written as the entry's bundle when not empty
    std::string bytes;
};

// Names the case when a test of it fails.
void PrintTo(const BrokenGameCase& c, std::ostream* os) {
    *os << c.what;
}

class BrokenGameTest : public GameManagerTest, public ::testing::WithParamInterface<BrokenGameCase> {};

TEST_P(BrokenGameTest, TheChildCanAlwaysGoHomeAndNoProgressIsWritten) {
    const auto& c = GetParam();
    json data = {{"Set_1", json::array({c.entry0, entry("Rhyming_Cat", "cat.bwb")})}};
    writePathData(data);
    if (!c.file.empty()) writeFile("Brimwick_Data/GameSWFs/Set_1/" + c.file, c.bytes);
    toPath();
    ms(1000);
    tap("star_0");
    // Proves that the star led to a change at all. Without this wait, a tap that did nothing would
    // show up only in the later checks.
    ASSERT_TRUE(runUntil([&] { return ctx.screenChange.pending(); })) << c.what;
    ASSERT_TRUE(settle()) << c.what;
    EXPECT_EQ(Helper::currentScreen, "GameScreen") << c.what;
    // No game was handed a bundle, yet the screen still needs a visible home button, or the child
    // would be stuck there.
    EXPECT_TRUE(only("setHome:").empty()) << c.what;
    auto home = manager().homeButton();
    ASSERT_TRUE(home && home->onStage() && home->visible()) << c.what;
    ASSERT_TRUE(tap("backButton")) << c.what;
    ASSERT_TRUE(settle()) << c.what;
    EXPECT_EQ(Helper::currentScreen, "SubSelection") << c.what;
    // Still the value of a new record: a game that could not open leaves no trace in the progress.
    EXPECT_EQ(stored("CurrentPoint"), 1) << c.what;
    EXPECT_EQ(manager().currentGame(), nullptr) << c.what;
}

// The cases break either the name or the bundle. In the chain case the unknown name stands last in
// the list and is therefore the first to be played, so the failure comes before the good game gets
// its turn.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenGameTest,
    ::testing::Values(
        BrokenGameCase{"a name the registry does not know", entry("NoSuchGame", "cat.bwb"), "", ""},
        BrokenGameCase{"a name whose game is not built", entry("Optional_MemoryGame", "cat.bwb"), "", ""},
        BrokenGameCase{"a missing bundle", entry("Rhyming_Cat", "gone.bwb"), "", ""},
        BrokenGameCase{"a broken bundle", entry("Rhyming_Cat", "bad.bwb"), "bad.bwb", "{}"},
        BrokenGameCase{"a bundle name that leaves its folder", entry("Rhyming_Cat", "../cat.bwb"), "", ""},
        BrokenGameCase{"a chain with an unknown first game", entry("Rhyming_Cat,NoSuchGame", "x.bwb"), "",
                       ""}));

TEST_F(GameManagerTest, AMissingBundleNeverHandsTheGameAnEarlierGamesClip) {
    toGame(1);
    tap("backButton");
    ASSERT_TRUE(settle());
    // The bundle was loaded once for the first visit. Deleting it now shows whether the second
    // visit would fall back on the clip from before.
    std::filesystem::remove(install() / "Brimwick_Data/GameSWFs/Set_1/fish.bwb");
    ASSERT_TRUE(tap("star_1"));
    ASSERT_TRUE(settle());
    ASSERT_EQ(Helper::currentScreen, "GameScreen");
    // Still the one event of the first visit: the second game exists but was not set up, and the
    // home button leads out of it as usual.
    EXPECT_EQ(only("setHome:").size(), 1u);
    ASSERT_TRUE(game());
    EXPECT_FALSE(game()->isSetUp());
    ASSERT_TRUE(tap("backButton"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(Helper::currentScreen, "SubSelection");
}

TEST_F(GameManagerTest, TearingDownWithoutAGameOrPlacedButtonsIsHarmless) {
    launch();
    auto& stage = *t.runtime.stage;
    // Counted before the calls, so the comparison catches both a child removed by mistake and one
    // left behind.
    const int children = stage.numChildren();
    manager().removeAllStuff();
    manager().removeAllStuff();
    manager().showSelectionScreen();  // no game screen: nothing to leave
    frames(2);
    EXPECT_EQ(stage.numChildren(), children);
    EXPECT_FALSE(ctx.screenChange.pending());
}

TEST_F(GameManagerTest, AGameBundleArrivingAfterTheWipeStillSetsUpAndStartsTheGame) {
    // A cover of one frame closes and opens before the game's bundle can arrive.
    writeFile(std::string(Transitions::kFolder) + Transitions::Transition_1, wipeBundle(1));
    toPath();
    ms(1000);
    tap("star_1");
    ASSERT_TRUE(runUntil([&] { return Helper::currentScreen == "GameScreen"; }));
    ASSERT_TRUE(nextGameStarted());
    EXPECT_TRUE(has("setHome:Missing_Fishing:fish:sh:ship,shop"));
    EXPECT_TRUE(manager().homeButton()->visible());
    game()->finish();
    EXPECT_EQ(stored("CurrentPoint"), 1);
}

TEST_F(GameManagerTest, AChainGameOrPathArrivingAfterItsTransitionHasEndedStillGoesOn) {
    // The one-frame counterpart for the character transition: it is over before the next game or
    // the path has been loaded, so arrival and end of the cover come in the opposite order.
    writeFile(std::string(Transitions::kFolder) + "Fox_Transition" + rt::kBundleExtension,
              characterBundle(1));
    ASSERT_NO_FATAL_FAILURE(intoTheChainsSecondGame());
    game()->finish();
    ASSERT_TRUE(started("Rhyming_Cat"));
    game()->finish();
    // The path's bundle comes after the cover has gone: it walks on all the same.
    ASSERT_TRUE(runUntil([&] { return game() && game()->name() == "Missing_Fishing" && game()->started(); }));
    // Set_2 has two stars. The finished chain was star 0, so the character now stands at star 1,
    // the last one.
    EXPECT_EQ(stored("CharacterIsAt", "Set_2"), 1);
    // The set's last star: a plain visit, and the back key works again.
    game()->finish();
    ASSERT_TRUE(runUntil([&] { return path().shown(); }));
    ASSERT_TRUE(settle());
    EXPECT_FALSE(ctx.screenChange.running());
    t.driver.back();
    ASSERT_TRUE(settle());
    EXPECT_EQ(Helper::currentScreen, "Selection");
}

TEST_F(GameManagerTest, WithoutTheNextButtonBundleGamesStillGetAButton) {
    // Removed before launch, so the bundle is not there at any point of the run.
    std::filesystem::remove(install() / (std::string(GameManager::kNextButtonBundle) + rt::kBundleExtension));
    toGame(1);
    // A substitute button is handed to the game, so setting up goes through and finishing still
    // leads on to star 2.
    ASSERT_TRUE(game()->nextButton());
    EXPECT_TRUE(has("setHome:Missing_Fishing:fish:sh:ship,shop"));
    game()->finish();
    ASSERT_TRUE(nextGameStarted());
    EXPECT_EQ(ctx.runningEntry.index, 2);
}

TEST_F(GameManagerTest, TheWordListIsThePathDatasOwnForTheAppsLife) {
    toGame(1);
    // The list is the path data's own, not a copy for this game. A word added here therefore
    // outlives the game and appears again when the same star is opened a second time.
    game()->words().push_back("shed");
    t.driver.back();
    ASSERT_TRUE(settle());
    tap("star_1");
    ASSERT_TRUE(nextGameStarted());
    EXPECT_EQ(only("setHome:").back(), "setHome:Missing_Fishing:fish:sh:ship,shop,shed");
}

// A name the path data could never reach is refused out loud: in the log and in failures(), so the test
// of the built games sees it. Any other name is a game once added, and only then.
TEST(GameRegistryTest, RefusesUnreachableNamesLoudlyAndMakesOnlyAddedGames) {
    rt::testing::TestRuntime t;
    AppContext ctx(t.runtime);
    auto make = [](const GameKit& c) -> std::unique_ptr<BaseGame> {
        return std::make_unique<TestGame>(c, "x");
    };
    struct Refused {
        std::string name;
        bool withFactory;
    };
    // A registry and log of its own, apart from the context's, so the counts start at zero and
    // hold just what this test adds.
    rt::Log log;
    GameRegistry registry(&log);
    // An empty name, a comma, a space and a line break are each refused. The comma separates the
    // games of a chain, so a name containing one could not be looked up. The last case has a good
    // name but no factory.
    for (const Refused& r :
         {Refused{"", true}, Refused{"Rhyming_Cat,Missing_Fishing", true}, Refused{"Rhyming Cat", true},
          Refused{"Rhyming_Cat\n", true}, Refused{"Rhyming_Cat", false}}) {
        SCOPED_TRACE("\"" + r.name + "\"");
        const auto before = registry.failures().size();
        EXPECT_FALSE(registry.add(r.name, r.withFactory ? GameRegistry::Factory(make) : nullptr));
        EXPECT_FALSE(registry.has(r.name));
        // An ASSERT, because the next lines read the last entry, which needs a list that is not
        // empty.
        ASSERT_EQ(registry.failures().size(), before + 1);
        EXPECT_NE(registry.failures().back().find("\"" + r.name + "\""), std::string::npos);
        EXPECT_TRUE(log.contains(registry.failures().back()));
    }
    EXPECT_TRUE(registry.names().empty());
    EXPECT_EQ(registry.create("Rhyming_Cat", GameKit(ctx)), nullptr);

    EXPECT_TRUE(
        registry.add("Rhyming_Cat", [](const GameKit& c) { return std::make_unique<TestGame>(c, "cat"); }));
    // Still the five refusals from the loop: the accepted name adds none, and its earlier refusal
    // does not stand in the way.
    EXPECT_EQ(registry.failures().size(), 5u);
    EXPECT_EQ(registry.names(), std::set<std::string>{"Rhyming_Cat"});
    // Names are matched exactly, including upper and lower case.
    EXPECT_EQ(registry.create("rhyming_cat", GameKit(ctx)), nullptr);
    auto game = registry.create("Rhyming_Cat", GameKit(ctx));
    ASSERT_TRUE(game);
    // A game's container is on the stage from its creation, so whoever drops the game has to call
    // removeAllStuff() to take it off.
    EXPECT_TRUE(game->container()->onStage());
    game->removeAllStuff();
    EXPECT_FALSE(game->container()->onStage());
}

}  // namespace
}  // namespace apptest
