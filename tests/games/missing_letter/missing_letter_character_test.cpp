/*
 * Plays rounds of the bottles and caterpillar games with simulated drags and checks which reaction
 * the character shows, how long it lasts and which choices take input meanwhile. A test chooses
 * the character's labels and clips through the art, opens the game, drops a choice and then steps
 * time in whole lengths of the character's inner clip. Those steps are right only while
 * characterFrames matches the length the art gives that clip. Tests that open several games close
 * each one before the next, since they all run on the same fixture.
 */
#include <gtest/gtest.h>

#include "tests/games/missing_letter/missing_letter_fixture.h"

namespace gametest {
namespace {

struct CharacterTest : MissingLetterFixture {
    // The round asks for the letter "c". The default list has two words, so a right drop leads on
    // to a second round; pass a single word to make the first round the last.
    MissingLetterGame& openWith(const char* name, GameArt art,
                                std::vector<std::string> words = {"cat", "cot"}) {
        auto& g = open(name, art, "c", std::move(words), "begin");
        ms(1000);
        return g;
    }
    // Gives null both when the playfield has no such child and when the child is not a Clip; the
    // callers dereference the result unchecked.
    rt::ClipPtr clipNamed(const std::string& n) {
        return std::dynamic_pointer_cast<rt::Clip>(game().playfield()->getChildByName(n));
    }
    // Runs until the character's inner clip has gone round `times` more times.
    void mcEnds(int times = 1) { frames(game().character() ? times * characterFrames : 0); }
    // Length of the character's inner clip in frames, which mcEnds multiplies by its count. A test
    // that gives the art another mcFrames has to set this to the same number, or its checks fall
    // in the middle of a reaction.
    int characterFrames = 6;
    // A failed ASSERT here leaves only this helper, so the calling test runs on after it. The
    // comparison is for equality: a round number already passed is not matched.
    void untilNextRound(int round) {
        ASSERT_TRUE(runUntil([&] { return game().roundsBegun() == round; }));
    }
};

TEST_F(CharacterTest, WaterIsHiddenWhileCarriedAndTheThirdBottleTilts) {
    GameArt art = bottlesArt();
    art.parts = {"water", "water", "water"};
    auto& g = openWith(kBottles, art);
    for (const char* name : {"obj0", "obj2"}) {
        SCOPED_TRACE(name);
        auto clip = clipNamed(name);
        auto water = clip->getChildByName("water");
        press(centre(*clip));
        EXPECT_FALSE(water->visible());
        // Only the third bottle leans while carried: obj2 turns to -15 and obj0 stays at 0.
        EXPECT_DOUBLE_EQ(clip->rotation(), std::string(name) == "obj2" ? -15 : 0);
        // This point is over no slot, so the drop counts as wrong and has to undo both the hidden
        // water and the tilt.
        lift({20, 700});
        EXPECT_TRUE(water->visible());
        EXPECT_DOUBLE_EQ(clip->rotation(), 0);
    }
    auto target = choiceShowing("c");
    dropOnBlank(target);
    ASSERT_TRUE(g.solved());
    EXPECT_TRUE(target->getChildByName("water")->visible());
    EXPECT_DOUBLE_EQ(target->rotation(), 0);
    EXPECT_EQ(reaction(), "right");
    ASSERT_TRUE(characterMc());
    EXPECT_TRUE(characterMc()->isPlaying());
    mcEnds();
    EXPECT_EQ(reaction(), "") << "back to the idle frame when its mc has played";
}

TEST_F(CharacterTest, AnExtraPartLoopsHappyUntilTheNextRound) {
    // The character's art comes in two builds, a separate inner clip for each label or one clip
    // shared by all of them, and the reactions must behave alike in both.
    for (bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "one mc for all frames" : "an mc a label");
        GameArt art = bottlesArt();
        art.parts = {"extra", "extra", "extra"};
        art.character.sharedMc = shared;
        auto& g = openWith(kBottles, art);
        auto target = choiceShowing("c");
        press(centre(*target));
        EXPECT_FALSE(target->getChildByName("extra")->visible());
        lift({20, 700});
        EXPECT_TRUE(target->getChildByName("extra")->visible());
        EXPECT_EQ(reaction(), "wrong");
        // The wrong reaction is played once: after its 6 frames the character is idle, which
        // reaction() reports as an empty string.
        mcEnds();
        EXPECT_EQ(reaction(), "");

        dropOnBlank(target);
        EXPECT_TRUE(target->getChildByName("extra")->visible());
        EXPECT_EQ(reaction(), "happy");
        // Through the spell-out and the victory it keeps playing.
        for (int i = 0; i < 10 && g.roundsBegun() == 1; ++i) {
            mcEnds();
            // The round can change inside mcEnds, and the happy loop ends with it, so the count is
            // read again before the loop is expected to be running.
            if (g.roundsBegun() != 1) break;
            EXPECT_EQ(reaction(), "happy");
            EXPECT_TRUE(characterMc()->isPlaying());
        }
        untilNextRound(2);
        EXPECT_EQ(reaction(), "");
        // Four more clip lengths, 24 frames, give a loop left over from the first round the chance
        // to show "happy" again.
        for (int i = 0; i < 4; ++i) {
            mcEnds();
            EXPECT_EQ(reaction(), "") << "the loop went with its round";
        }
        closeGame();
    }
}

// One character and set of choices, with the state it must be left in. The parts are given per
// choice, and an empty endsOn means the idle frame.
struct EndCase {
    std::vector<std::string> labels;
    std::vector<std::string> parts;
    const char* endsOn;  // the character's label after the last word
};

// A "victory" label decides the end whether or not the choices have an extra part. Without it, the
// happy loop of an extra part runs on past the game over, and with neither the character goes
// idle.
TEST_F(CharacterTest, TheLastWordEndsOnTheVictoryReactionWhenThereIsOne) {
    const std::vector<EndCase> cases = {
        {{"right", "happy", "wrong", "victory"}, {"", "", ""}, "victory"},
        {{"right", "happy", "wrong", "victory"}, {"extra", "extra", "extra"}, "victory"},
        {{"right", "happy", "wrong"}, {"extra", "extra", "extra"}, "happy"},
        {{"right", "wrong"}, {"", "", ""}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.endsOn + std::string(" ") + c.parts[0]);
        GameArt art = bottlesArt();
        art.character.labels = c.labels;
        art.parts = c.parts;
        auto& g = openWith(kBottles, art, {"cat"});
        dropOnBlank(choiceShowing("c"));
        ASSERT_TRUE(runUntil([&] { return gameOvers > 0; }));
        // Three clip lengths, 18 frames, outlast a reaction that is played once, so what shows
        // afterwards is the lasting state.
        mcEnds(3);
        EXPECT_EQ(reaction(), c.endsOn);
        if (std::string(c.endsOn) == "victory") {
            // No follow-up: it rests one frame before the end of its mc.
            EXPECT_FALSE(characterMc()->isPlaying());
            // With 6 frames the clip rests on frame 5.
            EXPECT_EQ(characterMc()->currentFrame(), characterFrames - 1);
        }
        EXPECT_TRUE(g.finished());
        // The counter belongs to the fixture; left above zero, it would end the next case's wait
        // before that game was over.
        gameOvers = 0;
        closeGame();
    }
}

TEST_F(CharacterTest, WrongIsPlayedOnlyWhenTheBottlesCharacterHasIt) {
    for (bool hasWrong : {true, false}) {
        SCOPED_TRACE(hasWrong);
        GameArt art = bottlesArt();
        art.character.labels =
            hasWrong ? std::vector<std::string>{"right", "wrong"} : std::vector<std::string>{"right"};
        openWith(kBottles, art);
        auto other = distractor();
        dropOnBlank(other);
        EXPECT_EQ(reaction(), hasWrong ? "wrong" : "");
        // The other clips never stopped listening, the dropped one listens again.
        for (const auto& c : game().choiceClips()) EXPECT_TRUE(listening(c)) << c->name();
        mcEnds();
        EXPECT_EQ(reaction(), "");
        // A character without the label is accepted art: the reaction is skipped without a log
        // entry.
        EXPECT_FALSE(logged("has no \"wrong\""));
        closeGame();
    }
}

TEST_F(CharacterTest, TheCaterpillarsOtherChoicesWaitForTheWrongReaction) {
    GameArt art = caterpillarArt();
    auto& g = openWith(kCaterpillar, art);
    auto other = distractor();
    dropOnBlank(other);
    EXPECT_FALSE(g.solved());
    EXPECT_EQ(reaction(), "wrong");
    // While the wrong reaction plays, only the dropped clip can be picked up again. The others get
    // their input back when the reaction ends, which is what a stale ending must not do later in a
    // solved round.
    for (const auto& c : g.choiceClips()) EXPECT_EQ(listening(c), c == other) << c->name();
    mcEnds();
    EXPECT_EQ(reaction(), "");
    for (const auto& c : g.choiceClips()) EXPECT_TRUE(listening(c)) << c->name();

    dropOnBlank(choiceShowing("c"));
    EXPECT_EQ(reaction(), "right");
    mcEnds();
    EXPECT_EQ(reaction(), "");
}

// A reaction still running when the next one starts, or when the round changes, can never hand input
// back or move the character later.
TEST_F(CharacterTest, APendingReactionIsDroppedByTheNextReaction) {
    struct Art {
        const char* what;
        bool shared;
        std::vector<std::string> labels;
    };
    for (const Art& a : {Art{"an mc a label", false, {"right", "wrong"}},
                         Art{"one mc for all frames", true, {"right", "wrong"}},
                         Art{"one mc and no \"right\"", true, {"wrong"}}}) {
        SCOPED_TRACE(a.what);
        GameArt art = caterpillarArt();
        // Both lengths are set together so that mcEnds still steps exactly one reaction, now 48
        // frames.
        art.character.mcFrames = characterFrames = 48;
        art.character.sharedMc = a.shared;
        art.character.labels = a.labels;
        auto& g = openWith(kCaterpillar, art);
        auto target = choiceShowing("c");
        // The target itself, dropped over nothing: a wrong answer that lets it be taken again at once.
        dropOn(target, {20, 700});
        EXPECT_EQ(reaction(), "wrong");
        ASSERT_TRUE(listening(target));
        // Here the reaction is left to finish, which shows that its end does hand input back to
        // every choice.
        mcEnds(1);
        for (const auto& c : g.choiceClips()) EXPECT_TRUE(listening(c)) << c->name();

        dropOn(target, {20, 700});
        // About 10 of the 48 frames have passed when the right drop lands, so the wrong reaction's
        // end is still some 38 frames away. It would fall in the first pass of the loop below and
        // wake the choices in the middle of the spell-out.
        frames(10);
        dropOnBlank(target);
        ASSERT_TRUE(g.solved());
        EXPECT_EQ(reaction(), a.labels.size() == 2 ? "right" : "")
            << "without its label the reaction is skipped";
        // Two reactions' length: still within the 1 s wait and the 3.9 s spell-out.
        for (int i = 0; i < 2; ++i) {
            mcEnds(1);
            ASSERT_EQ(g.roundsBegun(), 1);
            for (const auto& c : g.choiceClips())
                EXPECT_FALSE(listening(c)) << c->name() << " listens during the spell-out";
        }
        closeGame();
    }
}

TEST_F(CharacterTest, ARoundBuildEndsAReactionStillRunning) {
    // A "right" of 10 s outlasts the 1 s wait, the spell-out and the victory.
    GameArt slow = caterpillarArt();
    // 240 frames make the 10 s at 24 frames a second.
    slow.character.mcFrames = characterFrames = 240;
    auto& g = openWith(kCaterpillar, slow);
    dropOnBlank(choiceShowing("c"));
    ASSERT_EQ(reaction(), "right");
    // Held from before the round changes, because the hook must be looked for on the very clip
    // that was playing "right".
    auto mc = characterMc();
    untilNextRound(2);
    // A reaction's end hangs on a hook at its clip's last frame. Left in place, it would fire
    // during the second round and act on that round's character and choices.
    EXPECT_FALSE(mc->hasFrameHook(mc->totalFrames()));
    EXPECT_EQ(reaction(), "");
    ASSERT_TRUE(g.playable());
    for (const auto& c : g.choiceClips()) EXPECT_TRUE(listening(c)) << c->name();
}

}  // namespace
}  // namespace gametest
