#include <gtest/gtest.h>

#include <set>

#include "app/core/app_data.h"
#include "app/core/bundle_children.h"
#include "app/core/helper.h"
#include "app/game/game_kit.h"
#include "app/game/game_registry.h"
#include "app/games/correct_spelling/bear_jump_rules.h"
#include "app/games/correct_spelling/correct_spelling_bear_jump.h"
#include "app/kit/hand_tutorial.h"
#include "app/kit/instruction_handler.h"
#include "app/kit/victory_anim_handler.h"
#include "app/screens/transitions.h"
#include "runtime/display/bundle.h"
#include "tests/games/correct_spelling/correct_spelling_fixture.h"

namespace gametest {
namespace {

using apptest::at;
using apptest::clipChild;
using apptest::span;
using apptest::stopped;
using apptest::textChild;
using nlohmann::json;
namespace bj = correct_spelling::bear_jump;

constexpr const char* kBear = "CorrectSpelling_BearJump";

// The scene of a fixture bundle: exactly the children the game reads, with sizes and frame counts
// chosen by the test.
struct BearArt {
    std::vector<int> platforms{3, 3, 3};  // a level each
    int clock1Frames = 24;                // the jump's clock, one second; 0: none
    int clockFrames = 12;                 // the wrong pose's clock; 0: none
    int starFrames = 8;
    double bgHeight = 3000;
    // The platforms of a level stand well below their art, so the bear lands low.
    bool lowLanding = false;
    std::string without;  // a child of the root left out
};

json platform(int i, bool low) {
    // Registered at the plank's top; a low one has its art far above that point.
    json plank = {
        {"shape",
         {{"rects",
           json::array(
               {{{"x", -60}, {"y", low ? -400 : 0}, {"w", 120}, {"h", 60}, {"color", "#aa7744"}}})}}}};
    auto txt = textChild();
    if (low) txt["y"] = -400;
    return at(json{{"name", "p" + std::to_string(i)},
                   {"clip", {{"frames", 1}, {"stopped", true}, {"children", json::array({plank, txt})}}}},
              -200 + 200.0 * i, low ? 60 : 0);
}

std::string bearBundle(const BearArt& art) {
    json root = json::array();
    auto add = [&](const std::string& name, json child) {
        if (name != art.without) root.push_back(std::move(child));
    };
    add("bg2", {{"name", "bg2"},
                {"clip",
                 {{"frames", 1},
                  {"stopped", true},
                  {"children", json::array({{{"shape",
                                              {{"rects", json::array({{{"x", 0},
                                                                       {"y", -art.bgHeight},
                                                                       {"w", 2000},
                                                                       {"h", art.bgHeight},
                                                                       {"color", "#88ccff"}}})}}}}})}}}});
    add("ground", clipChild("ground", 1, json::array(), 2000, 100));
    for (std::size_t n = 0; n < art.platforms.size(); ++n) {
        json platforms = json::array();
        for (int i = 0; i < art.platforms[n]; ++i) platforms.push_back(platform(i, art.lowLanding));
        const std::string name = "level" + std::to_string(n + 1);
        add(name,
            at(json{{"name", name}, {"clip", {{"frames", 1}, {"stopped", true}, {"children", platforms}}}},
               640, -400));
    }
    add("NumChangeStar", clipChild("NumChangeStar", 1, json::array(), 40, 40));
    add("_star", clipChild("_star", art.starFrames, json::array(), 50, 50));
    json frames = json::array();
    if (art.clock1Frames > 0)
        frames.push_back(span(clipChild("clock1", art.clock1Frames, json::array(), 60, 60), 2, 2));
    if (art.clockFrames > 0)
        frames.push_back(span(clipChild("clock", art.clockFrames, json::array(), 60, 60), 3, 3));
    auto bear = clipChild("player", 4, frames, 100, 200);
    bear["clip"]["labels"] = {{"victory", 4}};
    add("player", at(bear, 640, 720));
    return apptest::bundle(root);
}

struct BearJumpTest : CorrectSpellingFixture {
    BearJumpTest() {
        writeMp3(std::string("Brimwick_Data/MusicFiles/Other Sounds/") + CorrectSpelling_BearJump::kJumpSound,
                 200);
    }
    ~BearJumpTest() override { closeBear(); }

    CorrectSpelling_BearJump& openBear(std::vector<std::string> list = {"leg", "tent", "desk"},
                                       const BearArt& art = {}, bool start = true) {
        closeBear();
        auto parsed = rt::parseBundle(bearBundle(art));
        if (auto* error = std::get_if<std::string>(&parsed)) {
            ADD_FAILURE() << "fixture bundle: " << *error;
            std::abort();
        }
        bundle_ = std::make_unique<rt::Bundle>(std::move(std::get<rt::BundleDocument>(parsed)));
        words = std::move(list);
        game_ = ctx.gameRegistry().create(kBear, GameKit(ctx));
        game_->setHome(bundle_->root(), home, next, "e", words, "correct_spell");
        if (start) t.runtime.stage->dispatchEvent(Transitions::Transition_Over);
        return g();
    }
    void closeBear() {
        if (!game_) return;
        game_->removeAllStuff();
        game_.reset();
    }
    CorrectSpelling_BearJump& g() { return dynamic_cast<CorrectSpelling_BearJump&>(*game_); }

    rt::DisplayObjectPtr child(const std::string& name) { return g().scene()->getChildByName(name); }
    rt::ClipPtr level(int n) {
        return std::dynamic_pointer_cast<rt::Clip>(child("level" + std::to_string(n)));
    }
    // The platform of the current level with the word, or the first without it.
    rt::DisplayObjectPtr platformShowing(bool right) {
        const auto& p = g().platforms();
        for (std::size_t i = p.size(); i-- > 0;)
            if (p.clips()[i]->visible() && (g().platformText(i) == g().word()) == right) return p.clips()[i];
        return nullptr;
    }
    bool enabled(const rt::DisplayObjectPtr& platform) {
        return g().platforms().enabled(g().platforms().indexOf(platform.get()));
    }
    rt::Point stageOf(const rt::DisplayObjectPtr& o) { return o->parent()->localToGlobal({o->x(), o->y()}); }
    // Taps the right platform and waits for the landing.
    void climb() {
        const int before = g().levelsClimbed();
        tap(platformShowing(true));
        ASSERT_TRUE(runUntil([&] { return g().levelsClimbed() > before; }, 5000));
    }
    void settle() { ms(1100); }
    int jumps() const {
        return startedCount(std::string(AppData::OtherSound) + CorrectSpelling_BearJump::kJumpSound);
    }

    std::unique_ptr<rt::Bundle> bundle_;
    std::unique_ptr<BaseGame> game_;
};

TEST_F(BearJumpTest, TheSceneIsLaidOutAndLevelOneWaitsWithTheHandOverTheWord) {
    openBear({"Leg", "tent", "desk", "fish"});
    const double W = Helper::_width, H = Helper::_height;
    EXPECT_EQ(g().word(), "leg");
    auto bg2 = child("bg2");
    rt::DisplayObjectPtr bear = g().player();
    EXPECT_DOUBLE_EQ(bg2->x(), 0);
    EXPECT_DOUBLE_EQ(bg2->y(), H);
    EXPECT_NEAR(bg2->width(), 1.01 * W, 1e-6);
    EXPECT_NEAR(bear->height(), 0.3 * H, 1e-6);
    EXPECT_DOUBLE_EQ(bear->x(), W / 2);
    EXPECT_DOUBLE_EQ(bear->y(), H);
    EXPECT_EQ(g().scene()->getChildIndex(bear.get()), g().scene()->numChildren() - 1);
    EXPECT_FALSE(g().star()->visible());
    EXPECT_FALSE(child("NumChangeStar")->visible());
    auto one = level(1);
    EXPECT_DOUBLE_EQ(one->y(), H / 2);
    EXPECT_NEAR(one->height(), 0.23 * H, 1e-6);
    // Every platform shows one of the three rotations; one of them the word.
    std::set<std::string> shown;
    for (std::size_t i = 0; i < g().platforms().size(); ++i) {
        EXPECT_EQ(bundle::textOf(g().platforms().clips()[i]), g().platformText(i));
        shown.insert(g().platformText(i));
    }
    EXPECT_EQ(shown, (std::set<std::string>{"leg", "egl", "gle"}));
    ASSERT_TRUE(ctx.handTutorial().hand());
}

// A word on several platforms gets one hand, over the later one; it goes at the first tap.
TEST_F(BearJumpTest, TheHandPointsAtTheLastPlatformWithTheWord) {
    for (const char* word : {"aa", "leg"}) {
        SCOPED_TRACE(word);
        openBear({word, "tent", "desk"});
        const auto& hand = ctx.handTutorial().hand();
        ASSERT_TRUE(hand);
        // "aa" stands on all three platforms: the last one.
        const rt::Point at = stageOf(platformShowing(true));
        const rt::Point shown = hand->parent()->localToGlobal({hand->x(), hand->y()});
        EXPECT_NEAR(shown.x, at.x, 1e-6);
        EXPECT_NEAR(shown.y, at.y, 1e-6);
        tap(platformShowing(false) ? platformShowing(false) : platformShowing(true));
        EXPECT_FALSE(ctx.handTutorial().hand());
        closeBear();
    }
}

// The words in list order, the fourth never; the hand in level 1 only.
TEST_F(BearJumpTest, ThreeLevelsInListOrderThenVictoryAndOneGameOver) {
    openBear({"leg", "tent", "desk", "fish"});
    std::vector<std::string> played;
    for (int n = 1; n <= 3; ++n) {
        settle();
        played.push_back(g().word());
        EXPECT_EQ(ctx.instructionHandler().word(), g().word());
        if (n > 1) {
            EXPECT_FALSE(ctx.handTutorial().hand());
        }
        climb();
    }
    EXPECT_EQ(played, (std::vector<std::string>{"leg", "tent", "desk"}));
    EXPECT_EQ(labelOf(g().player()), "victory");
    // The bear holds its pose, its praise in view, before the victory's veil comes over it.
    const double posed = t.runtime.now();
    ASSERT_TRUE(runUntil([&] { return ctx.victoryAnimHandler().showing(); }, 5000));
    EXPECT_NEAR(t.runtime.now() - posed, CorrectSpelling_BearJump::kVictoryPoseMs, 2 * 1000.0 / 24);
    EXPECT_EQ(labelOf(g().player()), "victory");
    ASSERT_TRUE(runUntil([&] { return gameOvers > 0; }, 20000));
    frames(24 * 5);
    EXPECT_EQ(gameOvers, 1);
    EXPECT_EQ(victories(), 1);
    EXPECT_EQ(jumps(), 3);
}

// A jump takes 0.8 s and the landing comes at the end of clock1, one frame short of its last.
TEST_F(BearJumpTest, TheBearJumpsToThePlatformAndLandsWhenItsClockEnds) {
    openBear();
    auto target = platformShowing(true);
    const rt::Point to = stageOf(target);
    tap(target);
    EXPECT_EQ(g().player()->currentFrame(), 2);
    EXPECT_EQ(jumps(), 1);
    for (std::size_t i = 0; i < g().platforms().size(); ++i)
        EXPECT_EQ(g().platforms().clips()[i]->visible(), g().platforms().clips()[i] == target);
    EXPECT_FALSE(g().star()->visible());
    EXPECT_NEAR(g().star()->x(), to.x, 1e-6);
    EXPECT_NEAR(g().star()->y(), to.y, 1e-6);
    EXPECT_EQ(g().scene()->getChildIndex(g().star().get()), g().scene()->numChildren() - 1);
    ms(820);
    EXPECT_NEAR(g().player()->x(), to.x, 1e-6);
    EXPECT_NEAR(g().player()->y(), to.y, 1e-6);
    EXPECT_EQ(g().levelsClimbed(), 0);
    auto clock1 = bundle::childAs<rt::Clip>(g().player(), "clock1");
    ASSERT_TRUE(clock1);
    ASSERT_TRUE(runUntil([&] { return g().levelsClimbed() == 1; }, 2000));
    EXPECT_EQ(clock1->currentFrame(), clock1->totalFrames() - 1);
    EXPECT_EQ(g().player()->currentFrame(), 1);
    EXPECT_TRUE(g().star()->visible());
    EXPECT_EQ(bundle::textOf(target), "");
    EXPECT_EQ(g().levelsBegun(), 2);
    ASSERT_TRUE(runUntil([&] { return !g().star()->visible(); }, 2000));
    EXPECT_EQ(g().star()->currentFrame(), 1);
}

// After levels 1 and 2 the scene scrolls: the old level, the bear and its star by 0.9 of the bear's
// way down, the background by a sixth of its range; the new level drops in on its own.
TEST_F(BearJumpTest, TheSceneScrollsTwiceAndLevelOneGoesWhenLevelThreeBegins) {
    openBear();
    const double H = Helper::_height;
    auto bg2 = child("bg2"), ground = child("ground");
    const double bgStep = bj::backgroundDrop(bg2->height(), H);
    ASSERT_GT(bgStep, 0);
    const double bg0 = bg2->y(), ground0 = ground->y();
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        settle();
        const double landY = stageOf(platformShowing(true)).y;
        const double oldLevelY = level(n)->y();
        climb();
        ASSERT_TRUE(bj::scrolls(landY, H));
        // Dropping in from the top (one frame of the drop has run).
        EXPECT_LT(level(n + 1)->y(), 0.1 * H);
        settle();
        EXPECT_NEAR(g().player()->y(), 0.1 * landY + 0.9 * H, 1e-6);
        EXPECT_NEAR(g().star()->y(), 0.1 * landY + 0.9 * H, 1e-6);
        EXPECT_NEAR(level(n)->y(), oldLevelY + bj::sceneDrop(landY, H), 1e-6);
        EXPECT_DOUBLE_EQ(level(n + 1)->y(), H / 2);
        EXPECT_NEAR(bg2->y(), bg0 + n * bgStep, 1e-6);
        EXPECT_NEAR(ground->y(), ground0 + n * bgStep, 1e-6);
    }
    EXPECT_FALSE(level(1)->visible());
    EXPECT_TRUE(level(2)->visible());
    const double bearY = g().player()->y(), level2Y = level(2)->y();
    climb();
    settle();
    // No scroll after the last level.
    EXPECT_NEAR(bg2->y(), bg0 + 2 * bgStep, 1e-6);
    EXPECT_DOUBLE_EQ(level(2)->y(), level2Y);
    EXPECT_LT(g().player()->y(), bearY);
}

TEST_F(BearJumpTest, ABearThatLandsLowDoesNotScroll) {
    BearArt art;
    art.lowLanding = true;
    openBear({"leg", "tent", "desk"}, art);
    const double H = Helper::_height;
    const double landY = stageOf(platformShowing(true)).y;
    ASSERT_FALSE(bj::scrolls(landY, H));
    const double bg0 = child("bg2")->y(), level1Y = level(1)->y();
    climb();
    settle();
    EXPECT_DOUBLE_EQ(child("bg2")->y(), bg0);
    EXPECT_DOUBLE_EQ(level(1)->y(), level1Y);
    EXPECT_NEAR(g().player()->y(), landY, 1e-6);
}

// A wrong platform is locked until the clock on the bear ends; another wrong one restarts the clock and
// the first stays locked for the level; a right tap meanwhile jumps at once and the clock's end never
// comes.
TEST_F(BearJumpTest, AWrongTapLocksOnlyItsPlatformUntilTheClockEnds) {
    BearArt four;
    four.platforms = {4, 3, 3};
    openBear({"tent", "desk", "stamp"}, four);
    std::vector<rt::DisplayObjectPtr> wrongs;
    for (std::size_t i = 0; i < g().platforms().size(); ++i)
        if (g().platformText(i) != g().word()) wrongs.push_back(g().platforms().clips()[i]);
    ASSERT_GE(wrongs.size(), 2u);
    tap(wrongs[0]);
    EXPECT_FALSE(ctx.handTutorial().hand());
    EXPECT_EQ(g().player()->currentFrame(), 3);
    EXPECT_EQ(wrongSounds(), 1);
    EXPECT_EQ(ctx.instructionHandler().wrongCount(), 1);
    EXPECT_FALSE(enabled(wrongs[0]));
    EXPECT_TRUE(enabled(wrongs[1]));
    ms(250);
    tap(wrongs[1]);
    EXPECT_FALSE(enabled(wrongs[1]));
    ASSERT_TRUE(runUntil([&] { return enabled(wrongs[1]); }, 2000));
    EXPECT_EQ(g().player()->currentFrame(), 1);
    EXPECT_FALSE(enabled(wrongs[0]));
    frames(48);
    EXPECT_FALSE(enabled(wrongs[0]));
    EXPECT_EQ(hookedClips(*g().player()), 0);

    tap(wrongs[1]);
    ms(100);
    tap(platformShowing(true));
    EXPECT_EQ(g().player()->currentFrame(), 2);
    EXPECT_TRUE(g().jumping());
    // Past the end the wrong clock would have had: the bear is still in its jump.
    ms(600);
    EXPECT_EQ(g().player()->currentFrame(), 2);
    ASSERT_TRUE(runUntil([&] { return g().levelsClimbed() == 1; }, 3000));
    EXPECT_EQ(ctx.instructionHandler().wrongCount(), 3);
}

// Tapped while the level drops and the scene scrolls, the bear still lands on the platform where it
// comes to rest, and it is moved by the jump alone.
TEST_F(BearJumpTest, ARightTapDuringTheDropAndScrollLandsOnThePlatform) {
    openBear();
    climb();
    ms(200);
    ASSERT_TRUE(t.runtime.tweens.isTweening(level(2).get()));
    ASSERT_TRUE(t.runtime.tweens.isTweening(g().player().get()));
    auto target = platformShowing(true);
    tap(target);
    ASSERT_TRUE(runUntil([&] { return g().levelsClimbed() == 2; }, 3000));
    settle();
    const rt::Point rest = stageOf(target);
    // The bear stood on the platform at the landing; the scroll since moved both alike.
    EXPECT_NEAR(g().player()->x(), rest.x, 1e-6);
    EXPECT_NEAR(level(2)->y() - g().player()->y(), level(2)->y() - rest.y, 1e-6);
    EXPECT_NEAR(g().player()->y(), rest.y, 1e-6);
}

// A jump clock shorter than the jump still lands the bear on the platform.
TEST_F(BearJumpTest, AShortJumpClockStillLandsOnThePlatform) {
    BearArt art;
    art.clock1Frames = 6;
    openBear({"leg", "tent", "desk"}, art);
    auto target = platformShowing(true);
    const rt::Point to = stageOf(target);
    tap(target);
    ASSERT_TRUE(runUntil([&] { return g().levelsClimbed() == 1; }, 2000));
    EXPECT_NEAR(g().player()->x(), to.x, 1e-6);
    // The scroll starts from the platform, not from where the jump had got to.
    settle();
    EXPECT_NEAR(g().player()->y(), 0.1 * to.y + 0.9 * Helper::_height, 1e-6);
}

// Outside the limits: logged, surplus hidden, and the game still ends or can be left.
TEST_F(BearJumpTest, DataOutsideTheLimitsIsLoggedAndTheGameStillEnds) {
    struct Row {
        const char* what;
        std::vector<std::string> words;
        BearArt art;
        int levels;
        const char* logged;
    };
    BearArt noClock1, noClock, noPlayer, noLevel3, surplus, noBg;
    noClock1.clock1Frames = 0;
    noClock.clockFrames = 0;
    noPlayer.without = "player";
    noLevel3.platforms = {3, 3};
    surplus.platforms = {5, 3, 3};
    noBg.without = "bg2";
    const Row rows[] = {
        {"two words", {"leg", "tent"}, {}, 2, "2 levels are played"},
        {"a level missing", {"leg", "tent", "desk"}, noLevel3, 2, "the bundle has 2 levels"},
        {"more platforms than spellings", {"leg", "tent", "desk"}, surplus, 3, "the others are hidden"},
        {"a one-letter word", {"a", "tent", "desk"}, {}, 3, "the others are hidden"},
        {"no bg2", {"leg", "tent", "desk"}, noBg, 3, "no bg2"},
        {"no jump clock", {"leg", "tent", "desk"}, noClock1, 3, "no clock1"},
        {"no wrong clock", {"leg", "tent", "desk"}, noClock, 3, "no clock"},
        {"no bear", {"leg", "tent", "desk"}, noPlayer, 3, "no player"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        gameOvers = 0;
        t.runtime.log.clear();
        openBear(r.words, r.art);
        if (std::string(r.what) == "more platforms than spellings") {
            int shown = 0;
            for (const auto& p : g().platforms().clips()) shown += p->visible();
            EXPECT_EQ(shown, 3);
        }
        EXPECT_EQ(g().levels(), r.levels);
        auto a = app();
        const PlayReport report = playToGameOver(a, *game_);
        EXPECT_TRUE(report.gameOver) << report.failure;
        EXPECT_EQ(report.rounds, r.levels);
        EXPECT_TRUE(logged(r.logged)) << r.logged;
        frames(48);
        EXPECT_EQ(gameOvers, 1);
        closeBear();
    }
}

TEST_F(BearJumpTest, WithNoWordsNothingTakesTapsAndTheGameCanBeLeft) {
    openBear({});
    frames(48);
    EXPECT_TRUE(logged("0 levels are played"));
    EXPECT_EQ(g().platforms().size(), 0u);
    EXPECT_TRUE(home->visible());
    EXPECT_TRUE(next->visible());
    closeBear();
    EXPECT_EQ(gameOvers, 0);
}

// Leaving at any moment leaves nothing running and nothing comes back afterwards.
TEST_F(BearJumpTest, LeavingAtAnyStepLeavesNothingBehind) {
    enum class Step { SetUp, Started, WrongClock, Jumping, Scrolling, Pose, Victory };
    for (Step step : {Step::SetUp, Step::Started, Step::WrongClock, Step::Jumping, Step::Scrolling,
                      Step::Pose, Step::Victory}) {
        SCOPED_TRACE(int(step));
        gameOvers = 0;
        openBear({"leg", "tent", "desk"}, {}, step != Step::SetUp);
        auto root = g().scene();
        if (step == Step::WrongClock) {
            tap(platformShowing(false));
            frames(2);
        } else if (step == Step::Jumping) {
            tap(platformShowing(true));
            frames(5);
        } else if (step == Step::Scrolling) {
            climb();
            frames(3);
        } else if (step == Step::Pose || step == Step::Victory) {
            for (int n = 0; n < 3; ++n) {
                settle();
                climb();
            }
            ASSERT_TRUE(runUntil([&] { return labelOf(g().player()) == "victory"; }, 5000));
            if (step == Step::Victory)
                ASSERT_TRUE(runUntil([&] { return ctx.victoryAnimHandler().showing(); }, 5000));
            else
                ASSERT_FALSE(ctx.victoryAnimHandler().showing());
        }
        const int sounds = static_cast<int>(t.runtime.mixer.startedLabels().size());
        closeBear();
        EXPECT_EQ(t.runtime.tweens.size(), 0u);
        EXPECT_EQ(hookedClips(*root), 0);
        EXPECT_FALSE(ctx.handTutorial().hand());
        frames(24 * 20);
        EXPECT_EQ(gameOvers, 0);
        EXPECT_EQ(static_cast<int>(t.runtime.mixer.startedLabels().size()), sounds);
        EXPECT_FALSE(ctx.victoryAnimHandler().showing());
        EXPECT_FALSE(logged("Uncaught"));
    }
}

}  // namespace
}  // namespace gametest
