/*
 * Plays a round of the bottles and the caterpillar game on the headless runtime and checks the
 * timing of the spell-out that follows a correct drop. Voice files of known length are written
 * first, then the test polls the mixer and the slots until the victory sound starts, noting when
 * each sound was first seen. The gaps between those times are compared with the growth time of
 * each slot. The second test repeats the caterpillar round without voice files, where growth times
 * alone set the pace.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "app/core/app_data.h"
#include "app/kit/victory_anim_handler.h"
#include "tests/games/missing_letter/missing_letter_fixture.h"

namespace gametest {
namespace {

// `cells` and `grow` run in parallel: grow[k] belongs to cells[k] and decides how long the next
// voice has to wait.
struct SpellCase {
    const char* game;
    std::string word, letter, type;
    std::vector<std::string> cells;
    std::vector<double> grow;  // seconds each slot grows
};

struct Started {
    std::string label;
    double at;
};

struct SpellTest : MissingLetterFixture {
    static constexpr double kTolerance = 110;  // ms: two frames at 24 a second, and the tones' padding
    // Longer than the 1300 ms step after a 0.5 s slot and the 2100 ms step after a 1.3 s slot, so
    // a voice that is not stopped still sounds when the next one starts. That makes the overlap
    // check below meaningful.
    static constexpr int kLetterMs = 2500;
};

TEST_F(SpellTest, EachSlotIsVoicedAndGrowsInTurnThenTheWordAndTheVictory) {
    const std::vector<SpellCase> cases = {
        {kBottles, "ship", "sh", "begin", {"sh", "i", "p"}, {1.3, 0.5, 0.5}},
        {kBottles, "night", "igh", "middle", {"n", "igh", "t"}, {0.5, 0.5, 0.5}},
        {kBottles, "eight", "eigh", "begin", {"eigh", "t"}, {1.8, 0.5}},
        {kCaterpillar, "ship", "sh", "begin", {"sh", "i", "p"}, {1.3, 0.5, 0.5}},
        {kCaterpillar, "cat", "a", "end", {"c", "a", "t"}, {0.5, 0.5, 0.5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.game) + " " + c.word);
        const bool caterpillar = std::string(c.game) == kCaterpillar;
        writeVoices({c.word}, {});
        for (const auto& cell : c.cells) writeMp3(diskPath(kit::letterVoice(cell)), kLetterMs);
        auto& g =
            open(c.game, caterpillar ? caterpillarArt() : bottlesArt(), c.letter, {c.word, "next"}, c.type);
        ms(1000);
        dropOnBlank(choiceShowing(g.target()));
        ASSERT_TRUE(g.solved());
        const double dropped = t.runtime.now();
        // Sounds started before the drop are skipped, so only those of the spell-out enter the
        // record.
        std::size_t seen = t.runtime.mixer.startedLabels().size();
        std::vector<Started> started;
        std::map<std::size_t, double> peak;
        int mostLettersAtOnce = 0;
        const std::string victory = std::string(AppData::SFXSound) + VictoryAnimHandler::kSuccessSound;
        // The condition also does the recording: each poll samples sounds and scales before it
        // tests for the victory. Times are therefore as coarse as the polling, which the tolerance
        // has to cover.
        ASSERT_TRUE(runUntil(
            [&] {
                const auto labels = t.runtime.mixer.startedLabels();
                for (; seen < labels.size(); ++seen) started.push_back({labels[seen], t.runtime.now()});
                // A missing map entry starts at 0, so the first sample of a slot becomes its peak.
                for (std::size_t k = 0; k < g.slots().size(); ++k)
                    peak[k] = std::max(peak[k], g.slots()[k]->scaleX());
                int letters = 0;
                for (const auto& a : t.runtime.mixer.active()) letters += a.label.ends_with("_Quorin.mp3");
                mostLettersAtOnce = std::max(mostLettersAtOnce, letters);
                return std::any_of(started.begin(), started.end(),
                                   [&](const Started& s) { return s.label == victory; });
            },
            20000));

        // Takes the first start of a label, which is enough because no word in the table repeats a
        // cell. A missing label fails the test and returns 0, so the remaining checks still run.
        auto when = [&](const std::string& label) {
            for (const auto& s : started)
                if (s.label == label) return s.at;
            ADD_FAILURE() << label << " never started";
            return 0.0;
        };
        // The chime ends the wait in the bottles game, a fixed second in the caterpillar game.
        double previous = when(kit::letterVoice(c.cells[0]));
        EXPECT_NEAR(previous - dropped, caterpillar ? 1000 : kChimeMs, kTolerance);
        for (std::size_t k = 1; k < c.cells.size(); ++k) {
            // For "ship" the voice of "i" is due (1.3 + 0.8) * 1000 = 2100 ms after "sh", and "p"
            // 1300 ms after "i".
            const double at = when(kit::letterVoice(c.cells[k]));
            EXPECT_NEAR(at - previous, (c.grow[k - 1] + 0.8) * 1000, kTolerance) << "slot " << k;
            // Measuring from the observed start keeps polling errors from adding up over the
            // slots.
            previous = at;
        }
        const double word = when(kit::wordVoice(c.word));
        EXPECT_NEAR(word - previous, (c.grow.back() + 0.8) * 1000, kTolerance);
        const double shown = when(victory);
        if (caterpillar) {
            EXPECT_NEAR(shown - word, kWordMs, kTolerance + 50) << "the victory waits for the word";
        } else {
            // Both sounds may be noted in the same poll, so equal times are allowed.
            EXPECT_GE(shown, word);
            EXPECT_LT(shown - word, kTolerance) << "the victory comes with the word";
        }
        // Grown to 1.2 and back: the caterpillar's slots are drawn at 0.9 and still end at 1.
        for (std::size_t k = 0; k < g.slots().size(); ++k) {
            // The peak comes from samples and needs some slack, while the scale after the
            // spell-out must be exactly 1 again.
            EXPECT_NEAR(peak[k], 1.2, 0.01) << k;
            EXPECT_DOUBLE_EQ(g.slots()[k]->scaleX(), 1) << k;
            EXPECT_DOUBLE_EQ(g.slots()[k]->scaleY(), 1) << k;
        }
        // The bottles game stops a letter voice before the next; the caterpillar game lets them overlap.
        EXPECT_EQ(mostLettersAtOnce, caterpillar ? 2 : 1);
        closeGame();
    }
}

TEST_F(SpellTest, AMissingWordVoiceStartsTheCaterpillarVictoryAtOnce) {
    // No letter or word voice at all: the tweens alone carry the spell-out, and the victory follows it.
    auto& g = open(kCaterpillar, caterpillarArt(), "m", {"mop", "map"}, "begin");
    ms(1000);
    dropOnBlank(choiceShowing("m"));
    ASSERT_TRUE(g.solved());
    const double dropped = t.runtime.now();
    ASSERT_TRUE(runUntil([&] { return victories() == 1; }, 10000));
    // The first wait plus three slots of 0.5 s growth and 0.8 s pause: 1000 + 3 * 1300 = 4900 ms.
    // No word length is added, since there is no word voice to wait for.
    EXPECT_NEAR(t.runtime.now() - dropped, 1000 + 3 * (0.5 + 0.8) * 1000, kTolerance + 50);
    EXPECT_TRUE(runUntil([&] { return g.roundsBegun() == 2; }, 5000));
}

}  // namespace
}  // namespace gametest
