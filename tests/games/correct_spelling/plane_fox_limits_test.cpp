/*
 * Runs the plane and the fox jump on incomplete material and checks that they log the lack and
 * stay usable. The first test plays each damaged game to its end through the player; the second
 * opens games that have nothing to play, and checks that no choice shows and that they close
 * without leftovers.
 */
#include <gtest/gtest.h>

#include "app/core/bundle_children.h"
#include "app/game/base_game.h"
#include "tests/games/correct_spelling/correct_spelling_fixture.h"

namespace gametest {
namespace {

using PlaneAndFoxLimits = CorrectSpellingFixture;

// Too few words, too few spellings for the choices, a missing child or label: logged, and the game can
// still be played to its one "GameOver".
TEST_F(PlaneAndFoxLimits, AreLoggedAndTheGameStillEnds) {
    // One damaged setup: lacking names a label and without a child to leave out of the art, rounds
    // is how many words can still be played, and logged is a piece of the expected message.
    struct Row {
        const char* game;
        std::vector<std::string> words;
        std::string lacking, without;
        int rounds;
        const char* logged;
    };
    const std::vector<std::string> three = {"was", "put", "the"};
    for (const Row& r : {Row{kPlane, three, "p1", "", 3, "no label \"p1\""},
                         Row{kPlane, three, "pick", "", 3, "no label \"pick\""},
                         Row{kPlane, three, "", "plane", 3, "no bg.plane"},
                         Row{kPlane, {"cat", "dog"}, "", "", 2, "2 rounds are played"},
                         Row{kPlane, {"at", "dog", "sun"}, "", "", 3, "the others are hidden"},
                         Row{kFoxJump, three, "", "animal", 3, "no bg.animal"},
                         Row{kFoxJump, three, "walkIn", "", 3, "no label \"walkIn\""},
                         Row{kFoxJump, three, "wrong", "", 3, "no label \"wrong\""},
                         Row{kFoxJump, {"was"}, "", "", 1, "1 rounds are played"},
                         Row{kFoxJump, {"to", "put", "the"}, "", "", 3, "the others are hidden"}}) {
        SCOPED_TRACE(std::string(r.game) + ": " + r.logged);
        gameOvers = 0;
        t.runtime.log.clear();
        SpellingArt art;
        // Looks at the first word alone, so a short word must head its list. "at" has 2 letters
        // and gets 4 choices but only two letter orders, so some choices must stay hidden; "cat"
        // gets 3.
        art.choices = r.words[0].size() < 3 ? 4 : 3;
        art.lacking = r.lacking;
        art.without = r.without;
        open(r.game, art, r.words);
        auto a = app();
        const PlayReport report = playToGameOver(a, base());
        EXPECT_TRUE(report.gameOver) << report.failure;
        EXPECT_EQ(report.rounds, r.rounds);
        EXPECT_TRUE(logged(r.logged));
        EXPECT_FALSE(logged("Uncaught"));
        // Two more seconds, so that a second "GameOver" would be counted.
        frames(48);
        EXPECT_EQ(gameOvers, 1);
        closeGame();
    }
}

TEST_F(PlaneAndFoxLimits, WithoutWordsOrPlayfieldNothingShowsAndTheGameCanBeLeft) {
    for (const char* game : {kPlane, kFoxJump})
        for (const char* without : {"", "bg"}) {
            SCOPED_TRACE(std::string(game) + " without " + without);
            SpellingArt art;
            art.without = without;
            // One cause at a time: the complete bundle gets no words, while the bundle without
            // "bg" gets a valid one. Each case then expects its own message.
            open(game, art,
                 std::string(without).empty() ? std::vector<std::string>{} : std::vector<std::string>{"cat"});
            frames(96);
            EXPECT_TRUE(logged(std::string(without).empty() ? "no word left" : "nothing to play"));
            EXPECT_FALSE(logged("Uncaught"));
            // The playfield, when there is one, keeps every choice hidden.
            const auto& kids = base().container()->children();
            // Without a playfield the container may have no children, and front() on an empty list
            // is undefined, so null stands for that case.
            const rt::DisplayObjectPtr field = kids.empty() ? nullptr : kids.front();
            int shown = 0;
            if (field)
                field->visit([&](rt::DisplayObject& o) {
                    // Adds 1 for a visible object whose name is "p" followed by a number, such as
                    // p0, wherever it sits in the tree.
                    shown += o.visible() && bundle::numberAfter(o.name(), "p").has_value();
                });
            EXPECT_EQ(shown, 0);
            expectClosedCleanly(field);
        }
}

}  // namespace
}  // namespace gametest
