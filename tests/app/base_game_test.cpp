/*
 * Checks the games' base class from outside: when a game is set up and started, what its teardown
 * cancels, and which steps the base adds around the game's own. One small game counts whatever
 * reaches it, another writes down the order of its steps. The fixture builds a bundle, two plain
 * containers for the buttons and a counting game; a test then usually calls setHome, which runs
 * setUp, then start or a dispatched Transition_Over, then removeAllStuff. The last test leaves
 * games aside and checks the ids of kept sounds.
 */
#include <gtest/gtest.h>

#include "app/core/app_data.h"
#include "app/core/helper.h"
#include "app/game/base_game.h"
#include "app/kit/hand_tutorial.h"
#include "app/kit/instruction_handler.h"
#include "app/screens/transitions.h"
#include "app/sound/kept_sound.h"
#include "app/sound/sound_manager.h"
#include "runtime/display/bundle.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

using nlohmann::json;

// Serves both as the path given to playSound and as the label asked of the mixer, so it has to
// match the file the tests write under "Word Sounds".
const std::string kVoice = std::string(AppData::WordSound) + "ship.mp3";

// A game that registers one of every kind and counts what reaches it.
class BusyGame : public BaseGame {
  public:
    using BaseGame::BaseGame;
    using BaseGame::gameOver;
    using BaseGame::logProblem;
    using BaseGame::onFrame;
    using BaseGame::onLastFrame;
    using BaseGame::takeMainAct;
    using BaseGame::tweenTo;
    using BaseGame::wrongShake;

    // All the callbacks of registerEverything share `calls`, so after a reset to 0 one number
    // tells whether anything still gets through.
    int setUps = 0, starts = 0, cleanUps = 0, calls = 0;
    bool hintButtonAtCleanUp = false;
    rt::ClipPtr mainAct;
    rt::DisplayObjectPtr button;

    // Needs setHome first: mainAct is null until setUp has run, and it is dereferenced here.
    void registerEverything() {
        listen("custom", [this] { ++calls; });
        button = rt::Container::create();
        container()->addChild(button);
        onTap(button, [this] { ++calls; });
        onEnterFrame([this] { ++calls; });
        after(500, [this] { ++calls; });
        rt::TweenProps props;
        props.x = 500;
        tweenTo(button, 2, props, {0, 0, rt::Ease::QuadOut, [this] { ++calls; }});
        onLastFrame(mainAct, [this] { ++calls; });
        // Halted on frame 1 of 6, so the last-frame callback is still pending when the teardown
        // comes.
        mainAct->gotoAndStop(1);
        playSound(kVoice, 1, [this] { ++calls; });
    }

  protected:
    void setUp() override {
        ++setUps;
        mainAct = takeMainAct();
    }
    void onStart() override { ++starts; }
    bool hasHintButton() const override { return false; }
    bool speaksAtStart() const override { return false; }
    void cleanUp() override {
        ++cleanUps;
        // Noted during cleanUp itself, since after removeAllStuff the button is gone whichever of
        // the two came first.
        hintButtonAtCleanUp = gameKit.instruction.hintButton() != nullptr;
    }
};

struct BaseGameTest : AppFixture {
    BaseGameTest() {
        Helper::setStageDimensions(*t.runtime.stage);
        writeMp3("Brimwick_Data/MusicFiles/Word Sounds/ship.mp3", 2000);
        auto doc = rt::parseBundle(
            bundle(json::array({clipChild("mainAct", 6, json::array(), 1920, 1080), clipChild("strip", 6)})));
        // std::get throws when the parse gave no document, so a bad bundle fails the fixture
        // before any game is built.
        gameBundle = std::make_shared<rt::Bundle>(std::get<rt::BundleDocument>(std::move(doc)));
        clip = gameBundle->root();
        home = rt::Container::create();
        next = rt::Container::create();
        game = std::make_unique<BusyGame>(GameKit(ctx));
    }
    void setHome() { game->setHome(clip, home, next, "sh", words, "begin"); }

    rt::BundlePtr gameBundle;
    rt::ClipPtr clip;
    rt::DisplayObjectPtr home, next;
    std::vector<std::string> words{"ship", "shop"};
    // Declared last and so destroyed first, while the clip, the buttons and the base fixture's
    // context and runtime still exist.
    std::unique_ptr<BusyGame> game;
};

TEST_F(BaseGameTest, SetUpUnderTheCoverAndStartAtTheNextTransitionOver) {
    auto& stage = *t.runtime.stage;
    EXPECT_TRUE(game->container()->onStage());
    rt::Owner owner;
    // setHome runs inside a Transition_Over dispatch, and that same dispatch must not start the
    // game: starts is still 0 afterwards. The listener is then torn down, so the later dispatches
    // do not call setHome again.
    stage.addEventListener(Transitions::Transition_Over, owner, [&] { setHome(); });
    stage.dispatchEvent(Transitions::Transition_Over);
    owner.teardown();
    EXPECT_EQ(game->setUps, 1);
    EXPECT_EQ(game->starts, 0);
    EXPECT_FALSE(home->visible());
    ASSERT_TRUE(game->mainAct);
    EXPECT_EQ(game->mainAct->currentFrame(), 2);
    // The bundle draws mainAct 1080 high; 1.01 * 720 = 727.2 shows that taking it also scaled it.
    EXPECT_NEAR(game->mainAct->height(), 1.01 * 720, 1e-6);
    setHome();  // once only
    stage.dispatchEvent(Transitions::Transition_Over);
    stage.dispatchEvent(Transitions::Transition_Over);
    // Two more dispatches and this direct call make three chances to start, and onStart may run
    // for one of them only.
    game->start();
    EXPECT_EQ(game->setUps, 1);
    EXPECT_EQ(game->starts, 1);
    EXPECT_TRUE(home->visible());
    EXPECT_TRUE(next->visible());
}

// An end-of-animation step must come even when the animation has a single frame, or the game waits for ever.
TEST_F(BaseGameTest, TheLastFrameStepComesForClipsOfOneFrameToo) {
    setHome();
    int ended = 0;
    auto single = rt::Clip::create();
    game->container()->addChild(single);
    game->onLastFrame(single, [&] { ++ended; });
    game->onLastFrame(game->mainAct, [&] { ++ended; });
    EXPECT_EQ(ended, 0);  // never inside the call
    // setUp leaves mainAct on frame 2; from frame 1 it needs five steps to reach frame 6, which
    // the six frames below cover.
    game->mainAct->gotoAndPlay(1);
    t.frames(6);
    EXPECT_EQ(ended, 2);
    // Time enough for a looping clip of six frames to pass its end twice more, so a callback that
    // was not dropped after its first run would show.
    t.frames(12);
    EXPECT_EQ(ended, 2);  // once each
}

TEST_F(BaseGameTest, StartBeforeSetHomeDoesNothing) {
    // The early call must neither run onStart nor use up the one start the game has.
    game->start();
    EXPECT_EQ(game->starts, 0);
    setHome();
    game->start();
    EXPECT_EQ(game->starts, 1);
}

TEST_F(BaseGameTest, TeardownLeavesNoListenerHookTimerTweenOrSoundBehind) {
    setHome();
    game->registerEverything();
    frames(2);
    ASSERT_TRUE(playing(kVoice));
    const int before = game->calls;  // the per-frame listener has run
    EXPECT_GT(before, 0);
    // Copies of the pointers keep the three objects alive past the teardown, so they can still be
    // poked and asked about.
    auto button = game->button;
    auto mainAct = game->mainAct;
    auto container = game->container();
    game->removeAllStuff();
    EXPECT_EQ(game->cleanUps, 1);
    // Cleared after the teardown, so that calls made before or during it do not count.
    game->calls = 0;
    t.runtime.stage->dispatchEvent("custom");
    rt::PointerEvent tapEvent;
    tapEvent.type = rt::PointerType::Tap;
    button->dispatchPointer(tapEvent);
    // Sixty frames from frame 1 take the clip past its last frame, where a hook left behind would
    // run.
    mainAct->gotoAndPlay(1);
    frames(60);
    EXPECT_EQ(game->calls, 0);
    EXPECT_FALSE(t.runtime.stage->hasEventListener("custom"));
    EXPECT_FALSE(button->hasListeners(rt::PointerType::Tap));
    EXPECT_FALSE(t.runtime.tweens.isTweening(button.get()));
    // Counts the timers of the whole runtime, not just the game's.
    EXPECT_EQ(t.runtime.timers.size(), 0u);
    EXPECT_FALSE(mainAct->hasFrameHook(mainAct->totalFrames()));
    EXPECT_FALSE(playing(kVoice));
    EXPECT_FALSE(container->onStage());
    EXPECT_EQ(container->numChildren(), 0);
    game->removeAllStuff();
    EXPECT_EQ(game->cleanUps, 1);
}

// The kit is the base's to take down, so no game has to; a game still finds it in its own clean-up.
TEST_F(BaseGameTest, TeardownTakesTheKitDownAfterTheGamesOwnCleanUp) {
    struct Case {
        const char* how;
        // A plain function pointer is enough because the lambdas capture nothing; the fixture
        // comes in as an argument. The second case checks no counters, as they die with the game.
        void (*end)(BaseGameTest&);
    };
    const Case cases[] = {
        {"removeAllStuff",
         [](BaseGameTest& f) {
             f.game->removeAllStuff();
             EXPECT_EQ(f.game->cleanUps, 1);
             EXPECT_TRUE(f.game->hintButtonAtCleanUp);
         }},
        {"dropped without it", [](BaseGameTest& f) { f.game.reset(); }},
    };
    auto& instruction = ctx.instructionHandler();
    auto& hand = ctx.handTutorial();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // The new game is built first and the assignment then destroys the old one, so the kit
        // pieces are added only below, where the old game's destructor cannot take them down.
        // setHome is not called: teardown has to work for a game that was never set up.
        game = std::make_unique<BusyGame>(GameKit(ctx));
        auto tile = rt::Container::create();
        game->container()->addChild(tile);
        instruction.addButton(game->container());
        hand.TapAnimation(game->container(), tile.get(), game->container().get());
        // Without these three checks the ones after the teardown would also pass for pieces that
        // were never there.
        ASSERT_TRUE(instruction.hintButton());
        ASSERT_TRUE(instruction.repeatArmed());
        ASSERT_TRUE(hand.hand());
        c.end(*this);
        EXPECT_FALSE(instruction.hintButton());
        EXPECT_FALSE(instruction.repeatArmed());
        EXPECT_FALSE(hand.hand());
    }
}

// The game's teardown cancels what the game registered and nothing else on the objects it shared.
TEST_F(BaseGameTest, TeardownLeavesAnotherOwnersTweenAndFrameHookOnTheSameObjects) {
    setHome();
    auto& stage = *t.runtime.stage;
    auto strip = std::dynamic_pointer_cast<rt::Clip>(clip->getChildByName("strip"));
    ASSERT_TRUE(strip);
    // Strip and block sit on the stage itself, not in the game's container, so they outlast the
    // teardown and can go on running.
    stage.addChild(strip);
    strip->gotoAndStop(1);
    auto block = rt::Container::create();
    stage.addChild(block);

    rt::TweenProps sideways;
    // The game's tween moves x and the other owner's moves y, so the final position tells them
    // apart: x still 0, y arrived at 200.
    sideways.x = 300;
    game->tweenTo(block, 0.5, sideways, {0, 0, rt::Ease::QuadOut, [this] { ++game->calls; }});
    game->onFrame(strip, 3, [this] { ++game->calls; });
    rt::Owner other;
    int otherTweenEnds = 0, otherHookRuns = 0;
    rt::TweenProps down;
    down.y = 200;
    t.runtime.tweens.to(other, block, 0.5, down, {0, 0, rt::Ease::QuadOut, [&] { ++otherTweenEnds; }});
    // Frame 5 against the game's frame 3: both lie ahead of the halted strip, so neither hook has
    // run before the teardown.
    strip->setFrameHook(5, other, [&] { ++otherHookRuns; });

    game->removeAllStuff();
    strip->gotoAndPlay(1);
    frames(60);
    EXPECT_EQ(game->calls, 0);
    EXPECT_EQ(block->x(), 0);
    EXPECT_EQ(otherTweenEnds, 1);
    EXPECT_EQ(block->y(), 200);
    // At least once, not exactly: this hook stays in place after running, and sixty frames can
    // bring a six-frame strip past frame 5 repeatedly.
    EXPECT_GE(otherHookRuns, 1);
    EXPECT_TRUE(strip->hasFrameHook(5));
    EXPECT_FALSE(strip->hasFrameHook(3));
}

TEST_F(BaseGameTest, GameOverIsSentOnceAndNeverAfterTeardown) {
    int overs = 0;
    rt::Owner owner;
    t.runtime.stage->addEventListener(BaseGame::GAME_OVER, owner, [&] { ++overs; });
    setHome();
    game->gameOver();
    game->gameOver();
    EXPECT_EQ(overs, 1);
    EXPECT_TRUE(game->finished());
    auto other = std::make_unique<BusyGame>(GameKit(ctx));
    other->removeAllStuff();
    // This game has not sent its event yet, so it is the teardown that silences it, not the
    // once-only rule.
    other->gameOver();
    EXPECT_EQ(overs, 1);
}

TEST_F(BaseGameTest, TheWrongShakeJittersFromItsStartAndPutsXBack) {
    setHome();
    auto block = rt::Container::create();
    block->setX(100);
    game->container()->addChild(block);
    bool done = false;
    game->wrongShake(block, 0.2, [&] { done = true; });
    // 150 ms is still within the 0.2 s delay, so x must not have moved yet.
    t.driver.advanceMs(150);
    EXPECT_EQ(block->x(), 100);  // the delay
    double widest = 100;
    // The cap of 40 frames makes a shake that never ends fail at the check of `done` instead of
    // hanging the test.
    for (int i = 0; i < 40 && !done; ++i) {
        frames(1);
        widest = std::max(widest, block->x());
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(block->x(), 100);
    EXPECT_GT(widest, 100);
    EXPECT_LT(widest, 116);
}

// Tests and the fault tables find a game's problems by its name at the head of the line, so the line is
// exactly "<name>: <what>", and a game that gives no name still heads its lines.
TEST_F(BaseGameTest, AProblemIsLoggedUnderTheGamesName) {
    BusyGame named(GameKit(ctx), "Plane game");
    named.logProblem("the bundle has no bg; nothing to play");
    // Fatal on purpose: back() on an empty list is undefined.
    ASSERT_FALSE(t.runtime.log.lines().empty());
    EXPECT_EQ(t.runtime.log.lines().back(), "Plane game: the bundle has no bg; nothing to play");
    game->logProblem("bg.char has no \"wrong\" label");
    EXPECT_EQ(t.runtime.log.lines().back(), "Game: bg.char has no \"wrong\" label");
}

// A game that only declares: whether it has the hint button and speaks at the start, and its word.
class DeclaringGame : public BaseGame {
  public:
    DeclaringGame(const GameKit& kit, bool hint, bool speaks) : BaseGame(kit), hint_(hint), speaks_(speaks) {}
    using BaseGame::startStep;
    // The steps in the order they ran, each with what the game could see at that moment; compared
    // whole with the expected list.
    std::vector<std::string> steps;
    std::string word = "ship";

  protected:
    void setUp() override {
        takeMainAct();
        steps.push_back(std::string("setUp") + (gameKit.instruction.hintButton() ? " with button" : ""));
    }
    void firstRound() override {
        steps.push_back(std::string("firstRound") + (gameKit.instruction.hintButton() ? " with button" : ""));
    }
    bool hasHintButton() const override { return hint_; }
    bool speaksAtStart() const override { return speaks_; }
    // Read from the member at each call, so a test can change the word between two rounds.
    std::string roundWord() const override { return word; }
    void onStart() override {
        const bool shown = homeButton()->visible() && nextButton()->visible();
        steps.push_back("onStart" + std::string(shown ? " buttons shown" : "") + " heard \"" +
                        gameKit.instruction.word() + "\"");
    }

  private:
    bool hint_, speaks_;
};

// No game can forget the buttons, the hint button or the instruction: the base does them around the
// game's own steps.
TEST_F(BaseGameTest, TheBaseAddsTheHintButtonShowsTheButtonsAndSpeaksBeforeTheGamesOwnStart) {
    struct Case {
        bool hint, speaks;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {true,
         true,
         {"setUp", "firstRound with button", "onStart buttons shown heard \"ship\"",
          "onStart buttons shown heard \"shop\""}},
        {false,
         true,
         {"setUp", "firstRound", "onStart buttons shown heard \"ship\"",
          "onStart buttons shown heard \"shop\""}},
        {true,
         false,
         {"setUp", "firstRound with button", "onStart buttons shown heard \"\"",
          "onStart buttons shown heard \"\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hint) + std::to_string(c.speaks));
        // The handler belongs to the context and outlasts each case's game. Emptied here, it
        // cannot carry a word over: the third case expects "", not the "shop" of the case before.
        ctx.instructionHandler().removeAllStuff();
        // Hidden beforehand, or "buttons shown" would be recorded even if the base did nothing.
        home->setVisible(false);
        next->setVisible(false);
        auto declaring = std::make_unique<DeclaringGame>(GameKit(ctx), c.hint, c.speaks);
        declaring->setHome(clip, home, next, "sh", words, "begin");
        auto button = ctx.instructionHandler().hintButton();
        EXPECT_EQ(button != nullptr, c.hint);
        if (button) {
            EXPECT_EQ(button->parent(), declaring->container().get());
            // The last child is drawn on top.
            EXPECT_EQ(declaring->container()->getChildIndex(button.get()),
                      declaring->container()->numChildren() - 1)
                << "above the playfield";
        }
        EXPECT_FALSE(home->visible());
        declaring->start();
        // A later round runs the same start step again, with its own word.
        declaring->word = "shop";
        home->setVisible(false);
        // Adds one more onStart entry and no second setUp or firstRound, which is why each
        // expected list has four entries.
        declaring->startStep();
        EXPECT_EQ(declaring->steps, c.steps);
        declaring->removeAllStuff();
        declaring->startStep();
        EXPECT_EQ(declaring->steps.size(), c.steps.size()) << "nothing after teardown";
    }
}

TEST_F(AppFixture, AKeptSoundIdNeverStopsASoundOfAFresherManager) {
    writeMp3("Brimwick_Data/MusicFiles/Word Sounds/ship.mp3", 2000);
    KeptSound kept;
    const int first = kept.play(ctx.soundManager(), kVoice);
    frames(1);
    // The next ctx.soundManager() builds a new manager, while `kept` still holds an id from the
    // old one.
    ctx.destroySoundManager();
    const int fresh = ctx.soundManager().playSound(kVoice);
    EXPECT_EQ(fresh, first);  // ids count from 1 again
    frames(1);
    ASSERT_TRUE(playing(kVoice));
    // Both sounds had the same id, so comparing ids alone would stop the wrong one; the kept sound
    // must also know whose id it holds.
    kept.stop();
    EXPECT_TRUE(playing(kVoice));
    EXPECT_EQ(kept.id(), 0);
    // On its own manager it stops its sound.
    kept.play(ctx.soundManager(), kVoice);
    frames(1);
    // The fresh manager's own sound and the kept one; the first manager's sound went with its
    // manager.
    EXPECT_EQ(playingCount(kVoice), 2);
    kept.stop();
    EXPECT_EQ(playingCount(kVoice), 1);
}

}  // namespace
}  // namespace apptest
