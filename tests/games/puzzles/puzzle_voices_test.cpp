// What the child hears of the word puzzles when answering quickly: one voice at a time, each heard whole,
// read from the mixer's own timeline.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/games/puzzles/optional_word_connect.h"
#include "app/games/puzzles/word_search.h"
#include "tests/games/puzzles/puzzle_fixture.h"
#include "tests/games/sound_timeline.h"

namespace gametest {
namespace {

using Sound = SoundTimeline::Sound;

std::string heard(const SoundTimeline& timeline) {
    std::string out;
    for (const auto& s : timeline.sounds())
        if (SoundTimeline::isVoice(s.label)) out += "\n  " + SoundTimeline::describe(s);
    return out;
}

std::vector<Sound> voices(const SoundTimeline& timeline) {
    std::vector<Sound> out;
    for (const auto& s : timeline.sounds())
        if (SoundTimeline::isVoice(s.label)) out.push_back(s);
    return out;
}

// No two voices at once, and every voice begun has ended whole.
void expectOneWholeVoiceAtATime(const SoundTimeline& timeline) {
    const auto all = voices(timeline);
    for (const auto& s : all)
        EXPECT_TRUE(!s.open && s.whole)
            << SoundTimeline::describe(s) << " is not heard whole:" << heard(timeline);
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j)
            EXPECT_FALSE(std::max(all[i].start, all[j].start) + 0.5 < std::min(all[i].end, all[j].end))
                << SoundTimeline::describe(all[i]) << " and " << SoundTimeline::describe(all[j])
                << " overlap:" << heard(timeline);
}

bool nonePlaying(const SoundTimeline& timeline) {
    const auto all = voices(timeline);
    return std::none_of(all.begin(), all.end(), [](const Sound& s) { return s.open; });
}

struct PuzzleVoicesTest : PuzzleFixture {
    void SetUp() override {
        if (!demoBuilt()) GTEST_SKIP() << "no demo data";
        timeline = std::make_unique<SoundTimeline>(t.runtime);
    }
    rt::Point at(const rt::DisplayObject& o) { return centre(o); }
    int count(bool (*kind)(const std::string&)) const {
        const auto all = voices(*timeline);
        return static_cast<int>(
            std::count_if(all.begin(), all.end(), [&](const Sound& s) { return kind(s.label); }));
    }
    // Every voice heard so far has ended.
    bool quiet() { return nonePlaying(*timeline); }
    // Every voice heard so far has ended by now, also one the timeline last saw playing, in this tick.
    bool endedByNow() {
        const auto all = voices(*timeline);
        const double now = t.runtime.now();
        return std::all_of(all.begin(), all.end(),
                           [&](const Sound& s) { return !s.open || s.fullEnd <= now + 0.5; });
    }

    std::unique_ptr<SoundTimeline> timeline;
};

// When the child spells a word: a time after the word began, or once its instruction and word voice have
// both been heard.
struct AnswerRow {
    double afterMs;  // < 0: after the word's voices
    bool lastWord;
};

void PrintTo(const AnswerRow& r, std::ostream* os) {
    *os << (r.lastWord ? "the last word" : "the first word") << " spelled ";
    if (r.afterMs < 0)
        *os << "after its instruction and word voice";
    else
        *os << "at " << r.afterMs / 1000 << " s";
}

struct WordConnectVoicesTest : PuzzleVoicesTest, ::testing::WithParamInterface<AnswerRow> {
    Optional_wordConnect& game() { return dynamic_cast<Optional_wordConnect&>(PuzzleFixture::game()); }
    // Draws the word tile by tile, each letter on a tile not used yet.
    void spell() {
        auto& g = game();
        std::vector<std::size_t> path;
        for (char letter : g.word())
            for (std::size_t i = 0; i < g.tileLetters().size(); ++i)
                if (g.tileLetters()[i] == std::string(1, letter) &&
                    std::find(path.begin(), path.end(), i) == path.end()) {
                    path.push_back(i);
                    break;
                }
        ASSERT_EQ(path.size(), g.word().size()) << g.word();
        press(at(*g.tiles()[path.front()]));
        for (std::size_t k = 1; k < path.size(); ++k) move(at(*g.tiles()[path[k]]));
        ASSERT_TRUE(g.spelled()) << g.word();
    }
    // Waits for the word's tiles and, with `afterMs` < 0, its instruction and word voice; then spells it.
    void answer(int wordNumber, double afterMs) {
        ASSERT_TRUE(runUntil([&] { return game().wordsBegun() == wordNumber && game().takesPresses(); }));
        if (afterMs < 0) {
            ASSERT_TRUE(runUntil([&] { return count(SoundTimeline::isWord) == wordNumber && quiet(); }))
                << heard(*timeline);
            ms(200);
        } else {
            ASSERT_TRUE(runUntil([&] { return count(SoundTimeline::isInstruction) == wordNumber; }));
            ms(afterMs);
        }
        spell();
    }
};

TEST_P(WordConnectVoicesTest, ThePraiseAndTheNextWordWaitForTheVoicesBefore) {
    const AnswerRow row = GetParam();
    open("Optional_wordConnect", "Optional_wordConnect", {"pen", "leg", "nest"});
    if (row.lastWord) {
        answer(1, -1);
        answer(2, -1);
    }
    const int word = row.lastWord ? 3 : 1;
    answer(word, row.afterMs);
    if (row.lastWord) {
        ASSERT_TRUE(runUntil([&] { return gameOvers == 1; }));
        // The way out stops every sound: all must have ended by "GameOver".
        EXPECT_TRUE(endedByNow()) << heard(*timeline);
        ms(100);
        EXPECT_EQ(count(SoundTimeline::isWord), 3) << heard(*timeline);
    } else {
        // Through the next word's instruction and word voice.
        ASSERT_TRUE(runUntil([&] { return count(SoundTimeline::isWord) == 2 && quiet(); }))
            << heard(*timeline);
        ms(500);
        EXPECT_EQ(count(SoundTimeline::isInstruction), 2) << heard(*timeline);
        EXPECT_EQ(count(SoundTimeline::isPraise), 1) << heard(*timeline);
    }
    expectOneWholeVoiceAtATime(*timeline);
}

INSTANTIATE_TEST_SUITE_P(Answers, WordConnectVoicesTest,
                         ::testing::Values(AnswerRow{500, false}, AnswerRow{2000, false},
                                           AnswerRow{-1, false}, AnswerRow{500, true}, AnswerRow{2000, true},
                                           AnswerRow{-1, true}),
                         [](const ::testing::TestParamInfo<AnswerRow>& info) {
                             std::string name = info.param.lastWord ? "LastWord" : "FirstWord";
                             if (info.param.afterMs < 0) return name + "AfterItsVoices";
                             return name + "At" + std::to_string(static_cast<int>(info.param.afterMs)) + "ms";
                         });

// Words found one after another, `gapMs` apart; `all`: every word of the grid, to its end.
struct FindRow {
    double gapMs;
    bool all;
};

void PrintTo(const FindRow& r, std::ostream* os) {
    *os << (r.all ? "every word" : "two words") << " found " << r.gapMs / 1000 << " s apart";
}

struct WordSearchVoicesTest : PuzzleVoicesTest, ::testing::WithParamInterface<FindRow> {
    wordSearch& game() { return dynamic_cast<wordSearch&>(PuzzleFixture::game()); }
    rt::Point cell(int n) { return at(*game().cells()[static_cast<std::size_t>(n - 1)]); }
    void find(std::size_t word) {
        const auto& r = game().records()[word];
        const rt::Point from = cell(r.start), to = cell(r.end);
        press(from);
        for (int i = 1; i <= 4; ++i)
            move({from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4});
        lift(to);
    }
};

TEST_P(WordSearchVoicesTest, EachFoundWordIsHeardWholeInTurn) {
    const FindRow row = GetParam();
    open("wordSearch", "wordSearch", {"sun", "bus", "cup", "mud"});
    ms(500);
    const std::size_t words = row.all ? game().records().size() : 2;
    for (std::size_t w = 0; w < words; ++w) {
        if (w) ms(row.gapMs);
        find(w);
        ASSERT_EQ(game().found().size(), w + 1);
    }
    if (row.all) {
        ASSERT_TRUE(runUntil([&] { return gameOvers == 1; }));
        EXPECT_TRUE(endedByNow()) << "a word still speaks at \"GameOver\":" << heard(*timeline);
    } else {
        ASSERT_TRUE(runUntil([&] { return count(SoundTimeline::isWord) == 2 && quiet(); }, 10000))
            << heard(*timeline);
    }
    ms(100);
    EXPECT_EQ(count(SoundTimeline::isWord), static_cast<int>(words)) << heard(*timeline);
    expectOneWholeVoiceAtATime(*timeline);
}

INSTANTIATE_TEST_SUITE_P(Finds, WordSearchVoicesTest,
                         ::testing::Values(FindRow{200, false}, FindRow{1000, false}, FindRow{3000, false},
                                           FindRow{200, true}, FindRow{1000, true}),
                         [](const ::testing::TestParamInfo<FindRow>& info) {
                             return std::string(info.param.all ? "EveryWord" : "TwoWords") +
                                    std::to_string(static_cast<int>(info.param.gapMs)) + "msApart";
                         });

}  // namespace
}  // namespace gametest
