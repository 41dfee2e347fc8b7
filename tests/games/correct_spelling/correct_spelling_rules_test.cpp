#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/games/correct_spelling/correct_spelling_rules.h"
#include "app/kit/combinations_of_word.h"

namespace {

using namespace correct_spelling;

// A multiset ignores order but keeps repeats, so {"ta", "ta", "at"} differs from {"ta", "at"}.
std::multiset<std::string> asSet(const std::vector<std::string>& v) {
    return {v.begin(), v.end()};
}

std::vector<std::string> rotations(const std::string& w) {
    return combinationsOfWord::getInstance().process(w);
}

// What a round shows on its clips, from the word's own shuffled spellings, over many draws.
struct RoundCase {
    std::string word;
    std::size_t clips;
    std::multiset<std::string> shownWhenAllFit;  // empty: the word has more spellings than clips
    // The smaller of clips and spellings: "a" fills one of three clips, "tent" fills three with
    // its four.
    std::size_t shown;
};

// Names the case when a test of it fails.
void PrintTo(const RoundCase& c, std::ostream* os) {
    *os << c.word << " with " << c.clips << " clip(s)";
}

class RoundSpellings : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundSpellings, OneClipAlwaysShowsTheWordAndTheOthersItsRotations) {
    const auto& c = GetParam();
    rt::Random random(11);
    // tolower is undefined for negative values, hence the unsigned char parameter.
    const std::string lowered = [&] {
        std::string s = c.word;
        std::transform(s.begin(), s.end(), s.begin(),
                       [](unsigned char ch) { return char(std::tolower(ch)); });
        return s;
    }();
    const auto all = rotations(lowered);
    // With four rotations of "tent" on three boxes, the word is sometimes the one left over. Over
    // the sixty draws that must happen at least once.
    bool sawReorder = false;
    for (int draw = 0; draw < 60; ++draw) {
        const auto offered = spellings(c.word, random);
        EXPECT_EQ(asSet(offered), asSet(rotations(c.word)));
        const Placement p = place(offered, c.clips, c.word, random);
        ASSERT_EQ(p.texts.size(), c.shown);
        // An ASSERT, because the next lines dereference right.
        ASSERT_TRUE(p.right);
        EXPECT_EQ(p.texts[*p.right], lowered);
        // The right clip is the last that shows the word.
        for (std::size_t k = *p.right + 1; k < p.texts.size(); ++k) EXPECT_NE(p.texts[k], lowered);
        if (!c.shownWhenAllFit.empty()) {
            EXPECT_EQ(asSet(p.texts), c.shownWhenAllFit);
        }
        for (const auto& t : p.texts) EXPECT_NE(std::find(all.begin(), all.end(), t), all.end()) << t;
        // order must name each clip exactly once, including the clips that show nothing: for "a"
        // on three clips it still sorts to 0, 1, 2.
        std::vector<std::size_t> sorted = p.order;
        std::sort(sorted.begin(), sorted.end());
        for (std::size_t k = 0; k < c.clips; ++k) EXPECT_EQ(sorted[k], k);
        // Clips keep their order when the word is among the spellings placed. Otherwise they are
        // shuffled and the word goes on clip 0.
        if (!p.reordered) {
            for (std::size_t k = 0; k < c.clips; ++k) EXPECT_EQ(p.order[k], k);
        } else {
            sawReorder = true;
            EXPECT_EQ(*p.right, 0u);
        }
    }
    // Only a word with more spellings than clips can miss them all.
    EXPECT_EQ(sawReorder, c.shownWhenAllFit.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Words, RoundSpellings,
    ::testing::Values(RoundCase{"cat", 3, {"atc", "tca", "cat"}, 3},  // the three rotations, the word on one
                      RoundCase{"at", 3, {"ta", "ta", "at"}, 3},      // the swapped spelling twice
                      RoundCase{"Cat", 3, {"atc", "tca", "cat"}, 3},  // shown and judged in lower case
                      RoundCase{"tent", 3, {}, 3},                    // four rotations on three boxes
                      RoundCase{"plane", 3, {}, 3},                   // five on three
                      RoundCase{"a", 3, {"a"}, 1},                    // surplus clips hidden
                      RoundCase{"frog", 2, {}, 2}));

// "tent" is the fourth spelling for three clips, so the placement has to reorder whatever the seed
// gives.
TEST(RoundPlacement, AListWithoutTheWordIsShuffledAndItsNewFirstClipShowsIt) {
    rt::Random random(3);
    const std::vector<std::string> offered = {"entt", "ntte", "tten", "tent"};
    const Placement p = place(offered, 3, "tent", random);
    ASSERT_TRUE(p.reordered);
    ASSERT_EQ(p.right, 0u);
    EXPECT_EQ(p.texts[0], "tent");
    // The other clips keep the spelling they were given.
    for (std::size_t k = 1; k < 3; ++k) EXPECT_EQ(p.texts[k], offered[p.order[k]]);
}

// In the first list the word falls on clips 0 and 2, so 2 is right. In the second it is at 1 and
// 3, but there is no clip 3, so 1 is right.
TEST(RoundPlacement, RepeatedRotationsCanShowTheWordTwiceAndTheLaterIsTheRightClip) {
    rt::Random random(3);
    // papa rotates to apap, papa, apap, papa.
    EXPECT_EQ(place({"papa", "apap", "papa", "apap"}, 3, "papa", random).right, 2u);
    EXPECT_EQ(place({"apap", "papa", "apap", "papa"}, 3, "papa", random).right, 1u);
    // Without spellings there is no right clip at all, so right stays unset.
    const Placement none = place({}, 3, "", random);
    EXPECT_FALSE(none.right);
    EXPECT_TRUE(none.texts.empty());
}

TEST(ShootingRules, TheCannonAimsByTheBoxNameAndLaunchesAtItsFrame) {
    struct Row {
        const char* name;
        const char* label;
        int frame;
    };
    // Only p0 and p2 turn the cannon; p3 and a name of another form fall back to the straight
    // shot.
    for (const Row& r : {Row{"p0", "left", 27}, Row{"p1", "shoot", 17}, Row{"p2", "right", 27},
                         Row{"p3", "shoot", 17}, Row{"box", "shoot", 17}}) {
        EXPECT_EQ(shotLabel(r.name), r.label) << r.name;
        EXPECT_EQ(launchFrame(shotLabel(r.name)), r.frame) << r.name;
    }
    // The change lies between two letters and three.
    for (auto [text, frame] : {std::pair{"a", 1}, {"at", 1}, {"cat", 2}, {"plane", 2}})
        EXPECT_EQ(textBoxFrame(text), frame) << text;
}

// The motorboat's own spellings.
TEST(MotorboatSpellings, DistinctOrdersOfTheLetters) {
    struct Row {
        const char* word;
        std::size_t cap, orders;
    };
    // Repeated letters lower the count: "see" has 3!/2! = 3 orders and "papa" 4!/(2!2!) = 6, while
    // the empty word has one. The cap cuts it off: "drum" has 24 orders but gives 3.
    for (const Row& r : {Row{"cat", 100, 6}, Row{"at", 100, 2}, Row{"see", 100, 3}, Row{"papa", 100, 6},
                         Row{"aaaa", 100, 1}, Row{"", 100, 1}, Row{"butterfly", 50, 50}, Row{"drum", 3, 3}})
        EXPECT_EQ(motorboat::distinctOrders(r.word, r.cap), r.orders) << r.word;
}

// Unlike the rounds above, which show lower case, the flags keep the word as given: "Bus" stays
// "Bus" in first place.
TEST(MotorboatSpellings, TheWordFirstThenDistinctOrdersAndRepeatsOnlyWhenTheWordHasTooFew) {
    struct Row {
        const char* word;
        std::size_t flags;
        std::vector<std::string> expectedWhenFew;  // empty: all distinct
    };
    rt::Random random(5);
    for (const Row& r : {Row{"sun", 3, {}}, Row{"drum", 3, {}}, Row{"said", 4, {}}, Row{"Bus", 3, {}},
                         Row{"at", 3, {"at", "ta", "ta"}}, Row{"see", 4, {}},
                         Row{"aa", 3, {"aa", "aa", "aa"}}, Row{"a", 2, {"a", "a"}}}) {
        for (int draw = 0; draw < 20; ++draw) {
            const auto list = motorboat::flagSpellings(r.word, r.flags, random);
            ASSERT_EQ(list.size(), r.flags) << r.word;
            EXPECT_EQ(list[0], r.word);
            const std::set<std::string> distinct(list.begin(), list.end());
            const std::size_t orders = motorboat::distinctOrders(r.word, r.flags);
            // "at" has two orders for three flags and gives 2 distinct texts; "sun" has six and
            // gives 3. For "aa" no other order exists, so the repeats are the word itself.
            EXPECT_EQ(distinct.size(), std::min(orders, r.flags)) << r.word;
            if (!r.expectedWhenFew.empty()) {
                EXPECT_EQ(list, r.expectedWhenFew);
            }
            if (std::string(r.word) == "see") {
                // Three orders on four flags: the first wrong one again.
                EXPECT_EQ(list[3], list[1]);
                EXPECT_NE(list[1], "see");
            }
            // Equal sorted letters mean that a flag uses exactly the word's letters, case
            // included.
            for (auto s : list) {
                std::string a = s, b = r.word;
                std::sort(a.begin(), a.end());
                std::sort(b.begin(), b.end());
                EXPECT_EQ(a, b) << s;
            }
        }
    }
}

TEST(MotorboatGeometry, StartsStopsLeavesAndWraps) {
    // x is measured from the stage's centre, so a width of 1280 puts the edges at -640 and 640.
    const double W = 1280, step = 14.4;
    // 640 plus half the flag's 200 is 740, just outside the right edge. p1 and p10 start 200
    // further out.
    EXPECT_DOUBLE_EQ(motorboat::startX(200, W, "p0"), 740);
    EXPECT_DOUBLE_EQ(motorboat::startX(200, W, "p1"), 940);
    EXPECT_DOUBLE_EQ(motorboat::startX(200, W, "p10"), 940);
    EXPECT_DOUBLE_EQ(motorboat::startX(200, W, "p2"), 740);

    struct Window {
        double before, after, width;
        bool enters;
    };
    // The rows fit a window from 0 to half the width. At width 200, a step from 110 to 95.6 enters
    // and one from 120 to 105.6 does not. The position before the step decides the far end, so 5
    // still counts and -1 does not.
    for (const Window& w : {Window{110, 95.6, 200, true},    // the first step inside
                            Window{120, 105.6, 200, false},  // not yet
                            Window{60, 45.6, 200, true},     // still inside
                            Window{5, -9.4, 200, true},      // leaving it
                            Window{-1, -15.4, 200, false},   // past it
                            Window{12, -2.4, 10, true},      // narrower than the step: jumped over
                            Window{3, -11.4, 0, true}})      // a flag without width
        EXPECT_EQ(motorboat::entersWindow(w.before, w.after, w.width), w.enters)
            << w.before << " " << w.width;

    // The bound itself counts as passed: -940 is 300 beyond the left edge.
    EXPECT_TRUE(motorboat::passedLeftBound(-940, 200, W));
    EXPECT_FALSE(motorboat::passedLeftBound(-939, 200, W));

    // A tile of 2000 wraps once it is wholly off the stage's left edge, to the right of its partner.
    EXPECT_FALSE(motorboat::tileWraps(-1640, 2000, W));
    // A tile placed by its centre has its right edge on -640 at x -1640; only a position beyond
    // that wraps.
    EXPECT_TRUE(motorboat::tileWraps(-1640.1, 2000, W));
    // The partner's x plus one tile width, less the given number of steps: 360 + 2000 - 2 * 14.4 =
    // 2331.2. This keeps the joint closed while the partner moves on.
    EXPECT_DOUBLE_EQ(motorboat::wrappedX(360, 2000, 2, step), 2360 - 28.8);
    EXPECT_DOUBLE_EQ(motorboat::wrappedX(100, 1500, 3, step), 1600 - 43.2);

    // Lane 0 is a value and differs from no lane, which is what a path tile gets although its name
    // also begins with p.
    EXPECT_EQ(motorboat::lane("p0"), 0);
    EXPECT_EQ(motorboat::lane("p2"), 2);
    EXPECT_FALSE(motorboat::lane("path1"));
}

}  // namespace
