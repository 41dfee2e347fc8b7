/*
 * Drives screen transitions frame by frame and checks what the app context, stage, sounds and
 * routes show on the way. A request to showTransition is accepted or refused at once; an accepted
 * one gets its bundle on the next frame, plays its cover, and sends Transition_Over at the
 * midpoint and again at the end. The fixture counts these events in overs, so a finished
 * transition adds two. The tests follow progress through ctx.activeTransition, which is cleared at
 * the end, and through the pending and running states of ctx.screenChange.
 */
#include <gtest/gtest.h>

#include <optional>

#include "app/core/app_data.h"
#include "app/core/helper.h"
#include "app/core/names.h"
#include "app/core/scenes.h"
#include "app/screens/transitions.h"
#include "app/sound/general_sounds.h"
#include "app/sound/sound_manager.h"
#include "tests/app/app_fixture.h"
#include "tests/support/corner_fakes.h"
#include "tests/support/route_fakes.h"

namespace apptest {
namespace {

const std::string kFolder = "Brimwick_Data/GameSWFs/Transitions/";
// The sound checks compare full paths, so folder and file name are joined here once for
// startedCount() and playing().
const std::string kWipeSound = std::string(AppData::SFXSound) + Transitions::kWipeSound;
const std::string kCharSound = std::string(AppData::SFXSound) + Transitions::kCharacterSound;
const std::string kHomeMusic = std::string(AppData::BGSound) + GeneralSounds::kHomeMusic;
const std::string kFox = std::string("Fox_Transition") + rt::kBundleExtension;

// The bundle lengths set here, 12 frames for the wipe and 48 for the character, are what the frame
// numbers in the tests are worked out from. Changing one means recounting those.
struct TransitionTest : AppFixture {
    TransitionTest() {
        Helper::setStageDimensions(*t.runtime.stage);
        writeFile(kFolder + Transitions::Transition_1, wipeBundle(12));
        writeFile(kFolder + kFox, characterBundle(48));
        writeMp3("Brimwick_Data/MusicFiles/Sfx/Cartoon Magic Walk Up.mp3", 3000);
        writeMp3("Brimwick_Data/MusicFiles/Sfx/spelling-game-win.mp3", 3000);
        writeMp3("Brimwick_Data/MusicFiles/Bg Music/Medium_bg.mp3", 1000);
        for (auto* track : GeneralSounds::kGameMusic)
            writeMp3(std::string("Brimwick_Data/MusicFiles/Bg Music/") + track, 1000);
        ctx.soundManager().initSoundObjects();
        // Registered before a test can add its own listener, so overs is already raised when a
        // test's listener for the same event runs. The checks for overs == 1 and overs == 2 inside
        // such listeners depend on that order.
        t.runtime.stage->addEventListener(Transitions::Transition_Over, owner, [this] { ++overs; });
    }

    // Returns what showTransition answers: true when the change was accepted, false when it was
    // refused. Left-out callbacks are passed as empty functions.
    bool wipe(const std::string& target, bool playNextGame = false, std::function<void()> teardown = {},
              std::function<void()> callBack = {}) {
        // Designated initializers must follow the order in which the members are declared, so a
        // new option has to be slotted in at its place.
        return Transitions::showTransition(ctx, {.name = Transitions::Transition_1,
                                                 .target = target,
                                                 .removeParent = std::move(teardown),
                                                 .callBack = std::move(callBack),
                                                 .playNextGame = playNextGame});
    }
    // Null once the transition has ended, so a test that reads the clip after that must keep its
    // own pointer to it.
    rt::ClipPtr anim() const { return ctx.activeTransition ? ctx.activeTransition->animation() : nullptr; }
    // Runs frames until the transition is gone (or a limit), returning the frames run.
    int runToEnd(int limit = 200) {
        // Counts from the moment of the call: a frame run before it, such as the one that brings
        // the bundle, is not included. At the limit it returns without failing, so the caller's
        // later checks must catch a transition that hangs.
        int n = 0;
        while (ctx.activeTransition && n < limit) {
            frames(1);
            ++n;
        }
        return n;
    }
    // Which game track plays is left open, so a start of one of them is enough. It counts starts,
    // so a track that has stopped since still counts.
    bool anyGameTrackStarted() const {
        for (auto* track : GeneralSounds::kGameMusic)
            if (startedCount(std::string(AppData::BGSound) + track) > 0) return true;
        return false;
    }

    // The routes a case replaces, set on the context when first asked for.
    rt::testing::FakeScreenRouter& router() {
        // Later calls in a test return the same fake, so routes set earlier stay in place. A test
        // that does not call this runs with the context's own routes.
        if (!router_) {
            router_.emplace(ctx);
        }
        return *router_;
    }
    rt::testing::FakeGameSession& session() {
        // The context works with this very object, so handlers assigned to the returned reference
        // afterwards still take effect.
        ctx.setGameSession(session_);
        return session_;
    }

    rt::Owner owner;
    int overs = 0;
    std::optional<rt::testing::FakeScreenRouter> router_;
    rt::testing::FakeGameSession session_;
};

TEST_F(TransitionTest, AWipeOf12FramesClosesHoldsAndOpensFrameByFrame) {
    ASSERT_TRUE(wipe(Scenes::HOMESCREEN));
    EXPECT_FALSE(ctx.screenChange.running());  // nothing happens before the bundle arrives
    frames(1);
    ASSERT_TRUE(anim());
    EXPECT_TRUE(ctx.screenChange.running());
    EXPECT_EQ(t.runtime.stage->frameRate(), 24);
    EXPECT_EQ(anim()->currentFrame(), 1);
    // Held separately because the last pass of the loop reads the frame after the transition is
    // gone, when anim() is null.
    auto mask = anim();
    std::vector<int> seen, oversAt;
    for (int i = 0; i < 40 && ctx.activeTransition; ++i) {
        frames(1);
        seen.push_back(mask->currentFrame());
        oversAt.push_back(overs);
    }
    // The cover closes through frames 2 to 12 and opens through 11 to 1, 11 steps each way and 22
    // in all, well inside the loop's bound of 40.
    std::vector<int> want;
    for (int f = 2; f <= 12; ++f) want.push_back(f);
    for (int f = 11; f >= 1; --f) want.push_back(f);
    EXPECT_EQ(seen, want);
    // The midpoint is at the last frame, the end when frame 1 is back.
    EXPECT_EQ(oversAt[9], 0);
    // Frame 1 was showing before the loop, so index i belongs to step i + 1: index 10 is frame 12,
    // the midpoint, and index 21 is frame 1 again.
    EXPECT_EQ(oversAt[10], 1);
    EXPECT_EQ(oversAt[20], 1);
    EXPECT_EQ(oversAt[21], 2);
    EXPECT_FALSE(ctx.screenChange.running());
    EXPECT_EQ(t.runtime.stage->frameRate(), 60);
}

TEST_F(TransitionTest, ACharacterTransitionOf48FramesBuildsAt25AndEndsAt48) {
    int builtAt = 0;
    // The route records the frame it is called on, which shows when the target screen gets built.
    router().path = [&](bool) { builtAt = anim()->currentFrame(); };
    ASSERT_TRUE(Transitions::showTransition(ctx, {.name = kFox, .target = Scenes::SUBSELECTIONSCREEN}));
    frames(1);
    auto ch = anim();
    ASSERT_TRUE(ch);
    EXPECT_EQ(ctx.activeTransition->midpointFrame(), 25);
    int endedAt = 0;
    t.runtime.stage->addEventListener(Transitions::Transition_Over, owner, [&] {
        // Two events have been counted when the end comes, so this skips the midpoint and notes
        // the clip's frame at the end.
        if (overs == 2) endedAt = ch->currentFrame();
    });
    // The clip stands on frame 1 already, and a character plays straight on instead of turning
    // back, so 48 - 1 = 47 frames remain.
    EXPECT_EQ(runToEnd(), 47);
    EXPECT_EQ(builtAt, 25);
    EXPECT_EQ(endedAt, 48);
    EXPECT_EQ(overs, 2);
    EXPECT_TRUE(startedCount(kCharSound) == 1);
    EXPECT_EQ(startedCount(kWipeSound), 0);
}

TEST_F(TransitionTest, TransitionOverComesAfterTheTeardownAndCallbackThenAfterTheCoverIsGone) {
    std::vector<std::string> order;
    rt::ClipPtr cover;
    router().selection = [&] { order.push_back("show"); };
    rt::Owner late;
    t.runtime.stage->addEventListener(Transitions::Transition_Over, owner, [&] {
        order.push_back(cover && cover->onStage() ? "over:covered" : "over:open");
        // The fourth entry is the midpoint's "over:covered", so the listener is added while that
        // event is being sent. "late" must appear once, after "over:open": a listener added during
        // a send has to wait for the next one.
        if (order.size() == 4)
            t.runtime.stage->addEventListener(Transitions::Transition_Over, late,
                                              [&] { order.push_back("late"); });
    });
    wipe(
        Scenes::SELECTIONSCREEN, false, [&] { order.push_back("teardown"); },
        [&] { order.push_back("callback"); });
    frames(1);
    // The cover can be fetched once the bundle is in, and is kept so that its place on the stage
    // can still be checked after the transition is gone.
    cover = ctx.activeTransition->cover();
    runToEnd();
    EXPECT_EQ(order, (std::vector<std::string>{"teardown", "callback", "show", "over:covered", "over:open",
                                               "late"}));
    EXPECT_FALSE(cover->onStage());
}

TEST_F(TransitionTest, TheTransitionSoundOutlivesTheSoundManagerOfTheGameLeft) {
    Helper::currentScreen = Scenes::GAMESCREEN;
    router().path = [&](bool) {
        Helper::currentScreen = "SubSelection";
        // Leaving a game replaces the sound manager; the transition sound is not its.
        ctx.destroySoundManager();
    };
    wipe(Scenes::SUBSELECTIONSCREEN);
    frames(1);
    EXPECT_TRUE(playing(kWipeSound));
    // The midpoint is 11 frames on, so after 15 the cover is opening again at frame 8 and the
    // sound manager has already been destroyed.
    frames(15);
    EXPECT_TRUE(playing(kWipeSound));
    runToEnd();
    EXPECT_FALSE(playing(kWipeSound));
    EXPECT_TRUE(playing(kHomeMusic));
}

TEST_F(TransitionTest, EndingOnTheGameScreenStartsAGameTrackAt24FpsAndCountsARating) {
    int games = 0, ratings = 0, removed = 0;
    rt::DisplayObjectPtr handed;
    auto button = rt::Container::create();
    session().play = [&](int index, rt::DisplayObjectPtr back) {
        // Adding the index checks two things at once: a single call with index 4 gives 4, while a
        // second call would give 8.
        games += index;
        handed = back;
    };
    rt::testing::fakeParentCorner(ctx).rating = [&] { ++ratings; };
    ctx.hooks.removeInstruction = [&] { ++removed; };
    rt::Owner gm;
    t.runtime.stage->addEventListener(Transitions::Transition_Over, gm, [&] {
        if (overs == 1) Helper::currentScreen = Scenes::GAMESCREEN;  // the game manager, on the first
    });
    ASSERT_TRUE(Transitions::showTransition(ctx, {.name = Transitions::Transition_1,
                                                  .target = Scenes::GAMESCREEN,
                                                  .gameIndex = 4,
                                                  .backButton = button}));
    frames(1);
    // The game is made while the cover closes, and the cover stays on top of it.
    EXPECT_EQ(games, 4);
    EXPECT_EQ(handed, button);
    EXPECT_EQ(removed, 1);
    auto& stage = *t.runtime.stage;
    // The last child is drawn on top, so this shows that the new game was put in beneath the
    // cover.
    EXPECT_EQ(stage.getChildAt(stage.numChildren() - 1), ctx.activeTransition->cover());
    runToEnd();
    EXPECT_TRUE(anyGameTrackStarted());
    EXPECT_EQ(startedCount(kHomeMusic), 0);
    EXPECT_EQ(stage.frameRate(), 24);
    EXPECT_EQ(ratings, 1);
}

TEST_F(TransitionTest, AChainInProgressOpensItsNextGameAtTheMidpointInstead) {
    int made = 0, opened = 0;
    session().play = [&](int, rt::DisplayObjectPtr) { ++made; };
    // With a chain running and its next game asked for, play must not be called. An ordinary game
    // would have been made by the first frame.
    session().chain = [] { return true; };
    session().nextAsked = [] { return true; };
    session().openNext = [&] { ++opened; };
    Transitions::showTransition(ctx, {.name = kFox, .target = Scenes::GAMESCREEN});
    frames(1);
    EXPECT_EQ(made, 0);
    // From frame 1, 24 more frames reach frame 25, the midpoint of the 48-frame character.
    frames(24);
    EXPECT_EQ(opened, 1);
    runToEnd();
    EXPECT_EQ(made, 0);
}

// A target without a way would leave the child under an opened cover on the screen it left.
TEST_F(TransitionTest, EveryTargetHasAWayAndOnlyTheGameScreenIsLeftThroughTheSession) {
    for (const char* target : names::target::kAll) {
        const auto* way = ctx.screenRouter.way(target);
        EXPECT_TRUE(way && way->arrive) << target;
    }
    int left = 0;
    session().leave = [&] { ++left; };
    for (const char* screen : names::screen::kAll) {
        SCOPED_TRACE(screen);
        Helper::currentScreen = screen;
        // The count keeps growing over the loop, so each screen is judged by the difference it
        // makes.
        const int before = left;
        ASSERT_TRUE(wipe(Scenes::SUBSELECTIONSCREEN));
        frames(1);
        // One side is made a std::string so that the text is compared and not two pointers.
        EXPECT_EQ(left - before, screen == std::string(names::screen::kGameScreen) ? 1 : 0);
        runToEnd();
    }
}

TEST_F(TransitionTest, EndingElsewhereStartsTheHomeMusicAt60FpsWithoutRating) {
    int ratings = 0;
    rt::testing::fakeParentCorner(ctx).rating = [&] { ++ratings; };
    wipe(Scenes::HOMESCREEN);
    runToEnd();
    frames(1);
    EXPECT_TRUE(playing(kHomeMusic));
    EXPECT_FALSE(anyGameTrackStarted());
    EXPECT_EQ(t.runtime.stage->frameRate(), 60);
    EXPECT_EQ(ratings, 0);
}

TEST_F(TransitionTest, WithMusicOffOnlyTheTransitionSoundPlays) {
    // This call is what switches the music off here; the transition's own sound must still start.
    ctx.soundManager().SetAppBGSound(GeneralSounds::homeMusic());
    wipe(Scenes::HOMESCREEN);
    runToEnd();
    frames(2);
    EXPECT_EQ(startedCount(kWipeSound), 1);
    EXPECT_EQ(startedCount(kHomeMusic), 0);
}

TEST_F(TransitionTest, AutomaticAdvanceKeepsTheFlagButFreesTheGuard) {
    bool asked = false;
    router().path = [&](bool next) { asked = next; };
    wipe(Scenes::SUBSELECTIONSCREEN, true);
    runToEnd();
    EXPECT_TRUE(asked);
    // After an automatic advance running() stays true while pending() is false, and the next
    // request is accepted. So running() by itself does not refuse a change.
    EXPECT_TRUE(ctx.screenChange.running());
    EXPECT_FALSE(ctx.screenChange.pending());
    EXPECT_TRUE(wipe(Scenes::GAMESCREEN));
}

TEST_F(TransitionTest, ASecondScreenChangeIsRefusedWhilePendingAndWhileRunning) {
    int shown = 0;
    router().home = [&] { ++shown; };
    router().selection = [&] { ++shown; };
    ASSERT_TRUE(wipe(Scenes::HOMESCREEN));
    EXPECT_FALSE(wipe(Scenes::SELECTIONSCREEN));  // its bundle is still loading
    EXPECT_TRUE(logged("Transition refused"));
    // By now the bundle has arrived and the cover is moving, so the next request meets a running
    // change and not one still loading.
    frames(5);
    EXPECT_FALSE(wipe(Scenes::SELECTIONSCREEN));
    runToEnd();
    // Extra frames give a wrongly queued second change the chance to show itself before the counts
    // are checked.
    frames(3);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(overs, 2);
    EXPECT_TRUE(wipe(Scenes::SELECTIONSCREEN));
    runToEnd();
    EXPECT_EQ(shown, 2);
}

// With one frame, the first frame is also the last, so no later frame comes to mark the midpoint
// or the end. Both events must still go out within three frames.
TEST_F(TransitionTest, ACoverOfOneFrameStillEnds) {
    writeFile(kFolder + Transitions::Transition_1, wipeBundle(1));
    writeFile(kFolder + kFox, characterBundle(1));
    for (const std::string& name : {Transitions::Transition_1, kFox}) {
        overs = 0;
        ASSERT_TRUE(Transitions::showTransition(ctx, {.name = name, .target = Scenes::HOMESCREEN})) << name;
        EXPECT_LE(runToEnd(), 3) << name;
        EXPECT_EQ(overs, 2) << name;
        EXPECT_FALSE(ctx.screenChange.running()) << name;
    }
}

struct BrokenCase {
    const char* what;
    std::string name;
    std::string bundleText;  // empty: no file
};

// Names the case when a test of it fails.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.what;
}

// Joins the fixture with the parameter, so each broken bundle is tried beside the good ones the
// constructor wrote.
class BrokenTransitionTest : public TransitionTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenTransitionTest, StartsNothingFreesTheGuardAndSaysSoOnce) {
    const auto& c = GetParam();
    if (!c.bundleText.empty()) writeFile(kFolder + c.name, c.bundleText);
    int refused = 0, removed = 0;
    bool freeWhenRefused = false, retried = false;
    Transitions::showTransition(ctx, {.name = c.name,
                                      .target = Scenes::HOMESCREEN,
                                      .removeParent = [&] { ++removed; },
                                      .refused =
                                          [&] {
                                              ++refused;
                                              // Read before the retry, because an accepted retry
                                              // takes the guard and sets activeTransition again.
                                              freeWhenRefused =
                                                  !ctx.screenChange.pending() && !ctx.activeTransition;
                                              // The refused one may ask for another change at once, as a game
                                              // falling back to the wipe does.
                                              retried = Transitions::showTransition(
                                                  ctx, {.name = kFox, .target = Scenes::HOMESCREEN});
                                          }});
    frames(3);
    EXPECT_EQ(refused, 1) << c.what;
    EXPECT_TRUE(freeWhenRefused) << c.what;
    EXPECT_TRUE(retried) << c.what;
    runToEnd();
    EXPECT_EQ(refused, 1) << c.what;
    // The teardown must not have run: after a refusal the old screen is still needed.
    EXPECT_EQ(removed, 0) << c.what;
    EXPECT_EQ(overs, 2) << c.what;  // the retried one only
    EXPECT_FALSE(ctx.screenChange.pending()) << c.what;
    EXPECT_FALSE(ctx.screenChange.running()) << c.what;
}

// The last two cases hold the same bundle text and differ in name, since the name decides which
// child the bundle must have.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenTransitionTest,
    ::testing::Values(BrokenCase{"missing bundle", "Cat_Transition.bwb", ""},
                      BrokenCase{"not one file name", "../Cat_Transition.bwb", ""},
                      BrokenCase{"bad bundle", "Dog_Transition.bwb", "{}"},
                      BrokenCase{"not a bundle at all", "Owl_Transition.bwb", "not json {"},
                      BrokenCase{"no circle_mask child", std::string("Loading_Screen") + rt::kBundleExtension,
                                 bundle(nlohmann::json::array({clipChild("clip", 1)}))},
                      BrokenCase{"no char child", "Bear_Transition.bwb",
                                 bundle(nlohmann::json::array({clipChild("clip", 1)}))}));

TEST_F(TransitionTest, RefusedWhileAnotherChangeRunsButNotWhenTheChangeHappens) {
    int refusedFirst = 0, refusedSecond = 0;
    ASSERT_TRUE(Transitions::showTransition(ctx, {.name = Transitions::Transition_1,
                                                  .target = Scenes::HOMESCREEN,
                                                  .refused = [&] { ++refusedFirst; }}));
    EXPECT_FALSE(Transitions::showTransition(
        ctx, {.name = kFox, .target = Scenes::SELECTIONSCREEN, .refused = [&] { ++refusedSecond; }}));
    // Checked with no frame run in between: the refusal is reported during the call itself, and to
    // the second request's own callback.
    EXPECT_EQ(refusedSecond, 1);
    EXPECT_TRUE(ctx.screenChange.pending());  // the first one's guard stays
    runToEnd();
    EXPECT_EQ(overs, 2);
    EXPECT_EQ(refusedFirst, 0);
    EXPECT_EQ(refusedSecond, 1);
}

}  // namespace
}  // namespace apptest
