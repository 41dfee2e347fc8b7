/*
 * Plays victory animations in a test runtime from bundles and sounds written to disk, and checks
 * what is shown, which sounds start and when the game's callback comes. A test asks with show(),
 * steps frames until the clip exists and then looks at the handler, the container and the sound
 * counts. Loading takes time: after show() the handler is showing() but has no clip() yet, and
 * several tests act in just that gap. The two variants differ in length and in the name of their
 * marker, which is how they are told apart.
 */
#include "app/kit/victory_anim_handler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "app/core/app_data.h"
#include "app/core/utilities.h"
#include "app/flow/back_key_handler.h"
#include "app/sound/sound_manager.h"
#include "runtime/display/bundle.h"
#include "tests/kit/kit_fixture.h"
#include "tests/support/route_fakes.h"

namespace kittest {
namespace {

using apptest::clipChild;
using apptest::rectChild;
using nlohmann::json;

// The lengths differ so that an end timed by the wrong variant would come on the wrong frame.
constexpr int kFirstFrames = 10;
constexpr int kSecondFrames = 14;

// "mainAct" with its two variants, each a "clip" of its own length holding a marker.
json variant(int frame, const char* marker, int frames) {
    auto clip =
        clipChild(VictoryAnimHandler::kClip, frames, json::array({rectChild(marker, 10, 10)}), 1600, 900);
    // Equal from and to keep the clip on a single frame of mainAct, so frame 1 carries the first
    // variant alone and frame 2 the second.
    clip["from"] = frame;
    clip["to"] = frame;
    return clip;
}

// mainAct has two frames with one variant on each. The lengths are those of the clips inside, so
// victoryBundle(1, 1) still has both variants but neither has a second frame to play.
std::string victoryBundle(int firstFrames = kFirstFrames, int secondFrames = kSecondFrames) {
    return apptest::bundle(json::array({clipChild(
        VictoryAnimHandler::kMainAct, 2,
        json::array({variant(1, "first", firstFrames), variant(2, "second", secondFrames)}), 1920, 1080)}));
}

// The praises last 3000 ms so that one is still sounding when the animation ends; the tests that
// tell the end of the praise from the end of the clip depend on it.
struct VictoryAnimHandlerTest : KitFixture {
    VictoryAnimHandlerTest() {
        writeBundle(VictoryAnimHandler::STAR_ANIM, victoryBundle());
        for (const char* praise : AppData::AppreciationWords) writeSound(AppData::OtherSound, praise, 3000);
        writeSound(AppData::SFXSound, VictoryAnimHandler::kSuccessSound, 2000);
    }

    void writeBundle(const std::string& name, const std::string& doc) {
        writeFile(std::string(VictoryAnimHandler::kFolder) + name, doc);
    }
    VictoryAnimHandler& kit() { return ctx.victoryAnimHandler(); }
    // Returns whether the handler took the request. The callback does nothing but count, so calls
    // shows both that it came and that it did not come twice.
    bool show(const std::string& name = {}) {
        return kit().showVictory(game, name, owner, [this] { ++calls; });
    }
    // The clip appears once the bundle is loaded and on show, so waiting for it marks the step
    // from loading to playing. Returns false if that does not happen within the limit.
    bool untilPlaying() {
        return runUntil([&] { return kit().clip() != nullptr; }, 1000);
    }
    // Summed over all the words, since the shuffle decides which one is spoken. It is a running
    // total, so a test with several rounds compares it with an earlier value.
    int praiseStarts() const {
        int n = 0;
        for (const char* praise : AppData::AppreciationWords)
            n += startedCount(asked(AppData::OtherSound, praise));
        return n;
    }
    bool anyPraisePlaying() const {
        for (const char* praise : AppData::AppreciationWords)
            if (playing(asked(AppData::OtherSound, praise))) return true;
        return false;
    }

    const std::string success = asked(AppData::SFXSound, VictoryAnimHandler::kSuccessSound);
    // Goes with each request as the life of its callback: after a teardown the animation runs on
    // but nobody is called.
    rt::Owner owner;
    int calls = 0;
};

TEST_F(VictoryAnimHandlerTest, ShowsAVariantDrawnOneOrTwoAndTheFirstPraiseOfTheShuffledList) {
    std::set<int> seen;
    // Twelve rounds give both variants room to turn up; the check on seen after the loop fails if
    // one never does.
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        // The same draws on a copy of the app's random source: the frame first, then the shuffle.
        rt::Random mirror = t.runtime.random;
        const int frame = Utilities::randomRange(mirror, 1, 2);
        // Begins from the handler's present order, not from the list in AppData, because each show
        // shuffles what the round before left.
        auto order = kit().praiseOrder();
        Utilities::ShuffleArray(mirror, order);
        // Counted for this word before the show, as an earlier round may have spoken the same one.
        const int praiseBefore = startedCount(asked(AppData::OtherSound, order.front()));

        ASSERT_TRUE(show());
        ASSERT_TRUE(untilPlaying());
        EXPECT_EQ(kit().variant(), frame);
        EXPECT_EQ(kit().mainAct()->currentFrame(), frame);
        EXPECT_TRUE(kit().clip()->getChildByName(frame == 1 ? "first" : "second"));
        EXPECT_EQ(kit().mainAct()->parent(), game.get());
        EXPECT_NEAR(kit().mainAct()->height(), H(), 1e-6);
        EXPECT_DOUBLE_EQ(kit().mainAct()->x(), Helper::stageCenterX);
        EXPECT_DOUBLE_EQ(kit().mainAct()->y(), Helper::stageCenterY);
        EXPECT_EQ(kit().praiseOrder(), order) << "shuffled in place";
        frames(1);  // sounds start on the tick after they are asked for
        EXPECT_EQ(startedCount(asked(AppData::OtherSound, order.front())), praiseBefore + 1);
        EXPECT_EQ(praiseStarts(), round + 1);
        EXPECT_EQ(startedCount(success), round + 1);
        seen.insert(frame);
        // Waits the round out, because a request made while this one still plays would be refused.
        ASSERT_TRUE(runUntil([&] { return calls == round + 1; }, 2000));
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2}));
}

TEST_F(VictoryAnimHandlerTest, CallsBackOnceOnTheLastFrameOfTheShownClip) {
    std::set<int> seen;
    // The variant is drawn at random, so rounds go on until both lengths have been seen, with 20
    // as the bound.
    for (int round = 0; seen.size() < 2 && round < 20; ++round) {
        ASSERT_TRUE(show());
        ASSERT_TRUE(untilPlaying());
        const int variant = kit().variant();
        SCOPED_TRACE(variant);
        seen.insert(variant);
        // Held here because the handler lets go of its clip at the end, and both objects are
        // looked at after that.
        auto mainAct = kit().mainAct();
        auto clip = kit().clip();
        const int last = clip->totalFrames();
        EXPECT_EQ(last, variant == 1 ? kFirstFrames : kSecondFrames);
        EXPECT_EQ(clip->currentFrame(), 1);
        // From frame 1, last - 2 steps lead to the frame before the last: with 10 frames, 8 steps
        // reach frame 9. The single step after that reaches frame 10 and must bring the callback.
        frames(last - 2);
        EXPECT_EQ(calls, round) << "not before the last frame";
        EXPECT_TRUE(kit().showing());
        frames(1);
        EXPECT_EQ(calls, round + 1);
        EXPECT_EQ(mainAct->parent(), nullptr);
        EXPECT_EQ(clip->currentFrame(), 1);
        EXPECT_FALSE(kit().clip());
        EXPECT_FALSE(kit().showing());
        EXPECT_FALSE(playing(success)) << "the success sound stops with the animation";
        EXPECT_TRUE(anyPraisePlaying()) << "the praise voice plays on";
        // More than twice the longer clip, so a clip that went on looping would call back again in
        // this time.
        frames(30);
        EXPECT_EQ(calls, round + 1);
    }
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(VictoryAnimHandlerTest, ASecondVictoryWhileOneLoadsOrPlaysIsIgnored) {
    int other = 0;
    ASSERT_TRUE(show());
    // A refused request just returns false: its callback counts into other, which has to stay 0
    // even after the running victory has ended.
    EXPECT_FALSE(kit().showVictory(game, {}, owner, [&] { ++other; })) << "while loading";
    ASSERT_TRUE(untilPlaying());
    EXPECT_FALSE(kit().showVictory(game, {}, owner, [&] { ++other; })) << "while playing";
    // One child means that the refused request added no second mainAct.
    EXPECT_EQ(game->numChildren(), 1);
    ASSERT_TRUE(runUntil([&] { return calls == 1; }, 2000));
    frames(60);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(praiseStarts(), 1);

    // The next round's victory, asked for from the callback or later, shows.
    ASSERT_TRUE(kit().showVictory(game, {}, owner, [&] { ++other; }));
    ASSERT_TRUE(runUntil([&] { return other == 1; }, 2000));
}

TEST_F(VictoryAnimHandlerTest, TheNextVictoryCanStartFromTheCallback) {
    int second = 0;
    // The inner request is accepted only if the handler has already finished the first victory
    // when it runs the callback, so the order inside the handler matters: clean up first, then
    // call.
    ASSERT_TRUE(kit().showVictory(
        game, {}, owner, [&] { EXPECT_TRUE(kit().showVictory(game, {}, owner, [&] { ++second; })); }));
    ASSERT_TRUE(runUntil([&] { return second == 1; }, 3000));
    EXPECT_EQ(game->numChildren(), 0);
}

TEST_F(VictoryAnimHandlerTest, RemoveAllStuffWhilePlayingRemovesItSilentlyWithoutCallingBack) {
    ASSERT_TRUE(show());
    ASSERT_TRUE(untilPlaying());
    // Sounds start a tick after they are asked for. Without these frames the silence checked below
    // would prove nothing.
    frames(2);
    ASSERT_TRUE(playing(success));
    ASSERT_TRUE(anyPraisePlaying());
    auto mainAct = kit().mainAct();
    kit().removeAllStuff();
    EXPECT_EQ(mainAct->parent(), nullptr);
    EXPECT_FALSE(kit().clip());
    EXPECT_FALSE(kit().showing());
    EXPECT_FALSE(playing(success));
    EXPECT_FALSE(anyPraisePlaying());
    frames(60);
    EXPECT_EQ(calls, 0);
}

TEST_F(VictoryAnimHandlerTest, ABundleArrivingAfterTheGameWasLeftIsNeverShownNorCallsBack) {
    // Ways of leaving the game, taken before the bundle has arrived. After each one showing() must
    // be false at once, with no tick in between.
    struct Case {
        const char* what;
        std::function<void(VictoryAnimHandlerTest&)> leave;
    };
    const Case cases[] = {
        {"the kit's teardown", [](VictoryAnimHandlerTest& f) { f.kit().removeAllStuff(); }},
        {"a transition starts", [](VictoryAnimHandlerTest& f) { f.ctx.hooks.removeInstructionStuff(); }},
        {"the game's container is dropped",
         [](VictoryAnimHandlerTest& f) {
             // No call reaches the handler in this case. It has to see for itself that the
             // container it was given has left the stage and that the fixture no longer holds it.
             f.t.runtime.stage->removeChild(f.game.get());
             f.game = rt::Container::create();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calls = 0;
        ASSERT_TRUE(show());
        EXPECT_TRUE(kit().showing());
        c.leave(*this);
        EXPECT_FALSE(kit().showing());
        // Gives the abandoned load time to arrive, since a late bundle is what could still put
        // something on show.
        frames(60);
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(t.driver.find(VictoryAnimHandler::kMainAct), nullptr);
        EXPECT_FALSE(kit().clip());
        EXPECT_EQ(startedCount(success), 0);
        kit().removeAllStuff();
    }
}

TEST_F(VictoryAnimHandlerTest, AGameTornDownMeanwhileIsNotCalledBack) {
    ASSERT_TRUE(show());
    ASSERT_TRUE(untilPlaying());
    owner.teardown();
    // Two frames beyond the longer variant, so the animation is over whichever one was drawn.
    frames(kSecondFrames + 2);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(kit().clip()) << "the animation still ends";
}

TEST_F(VictoryAnimHandlerTest, TheBackKeyWaitsWhileTheVictoryLoadsAndPlays) {
    BackKeyHandler back(ctx);
    Helper::currentScreen = "GameScreen";
    int backs = 0;
    rt::testing::FakeGameSession session;
    // Counts the back keys that get through to the game. Those pressed during the victory are
    // dropped and not kept for later: after the last press the count is 1, not 3.
    session.back = [&] { ++backs; };
    ctx.setGameSession(session);
    ASSERT_TRUE(show());
    back.handle();
    EXPECT_EQ(backs, 0) << "loading";
    ASSERT_TRUE(untilPlaying());
    back.handle();
    EXPECT_EQ(backs, 0) << "playing";
    ASSERT_TRUE(runUntil([&] { return calls == 1; }, 2000));
    back.handle();
    EXPECT_EQ(backs, 1);
}

TEST_F(VictoryAnimHandlerTest, ABundleThatCannotBeShownStillCallsTheGameBackOnALaterTick) {
    struct Case {
        const char* what;
        std::string doc;  // empty: no file
    };
    // The cases fail at different depths: at the file, at parsing it, at finding mainAct, at
    // finding a clip on the drawn frame, and last at a clip that has no further frame to reach.
    const Case cases[] = {
        {"no file", ""},
        {"not a bundle", "{"},
        {"no mainAct", apptest::bundle(json::array({clipChild("other", 2)}))},
        {"no clip on the frame", apptest::bundle(json::array({clipChild(VictoryAnimHandler::kMainAct, 2)}))},
        {"a clip of one frame", victoryBundle(1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = std::string("Broken") + rt::kBundleExtension;
        // All cases share one file name, so each starts without the file and those with a doc
        // write their own.
        std::filesystem::remove(install() / VictoryAnimHandler::kFolder / name);
        if (!c.doc.empty()) writeBundle(name, c.doc);
        calls = 0;
        ASSERT_TRUE(show(name));
        EXPECT_EQ(calls, 0) << "never from inside the call";
        // The game waits for this call to go on, so a failed load must still end in exactly one
        // callback.
        ASSERT_TRUE(runUntil([&] { return calls == 1; }, 500));
        frames(10);
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(kit().showing());
        EXPECT_EQ(game->numChildren(), 0);
    }
}

TEST_F(VictoryAnimHandlerTest, AnotherBundlePlaysWithoutThePraiseAndTheSuccessSound) {
    const std::string name = std::string("Confetti") + rt::kBundleExtension;
    // The same content as the star bundle under another name, so it is the name alone that leaves
    // the sounds out.
    writeBundle(name, victoryBundle());
    ASSERT_TRUE(show(name));
    ASSERT_TRUE(untilPlaying());
    ASSERT_TRUE(runUntil([&] { return calls == 1; }, 2000));
    EXPECT_EQ(praiseStarts(), 0);
    EXPECT_EQ(startedCount(success), 0);
}

// The praise waits for a word voice still playing, so the two never talk over each other; a missing or
// broken word file, or none at all, holds nothing up. A game ending meanwhile waits for the praise.
TEST_F(VictoryAnimHandlerTest, ThePraiseFollowsAWordStillPlayingAndAGameEndWaitsForIt) {
    struct Case {
        const char* what;
        int wordMs;  // 0: no word; -1: no file; -2: a broken file
    };
    const Case cases[] = {
        {"a word playing", 600}, {"no word", 0}, {"a missing word file", -1}, {"a broken word file", -2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The number keeps the cases apart: 600 gives word-600.mp3, -1 gives word1.mp3 and -2
        // gives word2.mp3.
        const std::string word = std::string("word") + std::to_string(-c.wordMs) + ".mp3";
        if (c.wordMs > 0) writeSound(AppData::WordSound, word, c.wordMs);
        // For -1 nothing is written at all, yet the sound is still asked for below.
        if (c.wordMs == -2) writeFile(std::string(AppData::WordSound) + word, "not a sound");
        if (c.wordMs != 0) ctx.soundManager().playSound(asked(AppData::WordSound, word));
        frames(1);
        // Earlier cases have spoken their praise already, so this case counts from here.
        const int before = praiseStarts();
        ASSERT_TRUE(show());
        ASSERT_TRUE(untilPlaying());
        frames(1);
        if (c.wordMs > 0) {
            EXPECT_EQ(praiseStarts(), before) << "the praise talks over the word";
            ASSERT_TRUE(runUntil([&] { return !playing(asked(AppData::WordSound, word)); }, 2000));
            // A praise asked for when the word ends starts on the tick after, hence more than one
            // frame.
            frames(2);
        }
        EXPECT_EQ(praiseStarts(), before + 1);
        // The praise is already sounding here, so praiseDue() covers the time it plays as well as
        // the time it waits.
        EXPECT_TRUE(kit().praiseDue());
        // The 3 s praise outlasts the animation: an end asked for now waits for it.
        int ended = 0;
        kit().whenPraiseEnded(owner, [&] { ++ended; });
        // The two ends lie apart: the victory calls back while the praise still sounds, and ended
        // stays 0 until the praise is over.
        ASSERT_TRUE(runUntil([&] { return calls == 1; }, 2000));
        EXPECT_EQ(ended, 0);
        ASSERT_TRUE(runUntil([&] { return !anyPraisePlaying(); }, 4000));
        frames(1);
        EXPECT_EQ(ended, 1);
        EXPECT_FALSE(kit().praiseDue());
        calls = 0;
    }
}

// A game left while its victory loads or plays: nothing shows that was not on show, no praise or
// success sound starts, no call back comes, and nothing waits on a praise any more.
TEST_F(VictoryAnimHandlerTest, LeavingDuringTheLoadOrThePlayShowsAndSoundsNothingMore) {
    writeSound(AppData::WordSound, "word.mp3", 600);
    for (bool playingYet : {false, true}) {
        SCOPED_TRACE(playingYet ? "playing" : "loading");
        calls = 0;
        // A word is playing when the victory is asked for, so the praise has something to wait
        // behind when the game is left.
        ctx.soundManager().playSound(asked(AppData::WordSound, "word.mp3"));
        ASSERT_TRUE(show(std::string{}));
        if (playingYet) {
            ASSERT_TRUE(untilPlaying());
            frames(2);
        }
        // As the game manager does when the cover goes up.
        kit().leave();
        // The end of the word is what a held back praise waits for, so this stop would set it off
        // if leave() had not dropped it first.
        ctx.soundManager().stopAllSound();
        // Taken after leaving, because in the playing pass the success sound may have started by
        // then; what counts is that nothing is added in the 60 frames below.
        const int praises = praiseStarts(), successes = startedCount(success);
        EXPECT_FALSE(kit().praiseDue());
        int ended = 0;
        kit().whenPraiseEnded(owner, [&] { ++ended; });
        // With no praise due the call comes at once, from inside whenPraiseEnded() and without a
        // tick.
        EXPECT_EQ(ended, 1);
        frames(60);
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(praiseStarts(), praises);
        EXPECT_EQ(startedCount(success), successes);
        EXPECT_FALSE(anyPraisePlaying());
        // In the playing pass mainAct was on show before the game was left, so its absence is
        // checked for the loading pass alone.
        if (!playingYet) {
            EXPECT_EQ(t.driver.find(VictoryAnimHandler::kMainAct), nullptr);
        }
        kit().removeAllStuff();
    }
}

}  // namespace
}  // namespace kittest
