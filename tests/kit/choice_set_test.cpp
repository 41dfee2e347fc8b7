/*
 * Drives a set of tappable options through the stage: clips are collected from a board, given
 * texts, switched on and off, and tapped with pointer events at their own position. A tap is
 * reported as an index into the current collection, not as the number in the clip's name, and the
 * fixture gathers these in one list for the tests to compare. Its tap handler is set once, before
 * anything is collected, and serves each later collection. The last test checks that no listener
 * outlives the owner's teardown or the set itself.
 */
#include "app/kit/choice_set.h"

#include <gtest/gtest.h>

#include "app/core/bundle_children.h"
#include "tests/kit/mechanics_fixture.h"

namespace kittest {
namespace {

using apptest::clipChild;
using nlohmann::json;

json optionAt(const std::string& name, double x) {
    auto c = clipChild(
        name, 1, json::array({{{"name", "txt"}, {"text", {{"text", "?"}, {"width", 60}, {"height", 40}}}}}),
        80, 80);
    c["x"] = x;
    c["y"] = 200;
    return c;
}

// A board with optn1..optn4 drawn out of order, among other children that are no options.
struct ChoiceSetTest : MechanicsFixture {
    ChoiceSetTest() {
        board = load(json::array({optionAt("optn3", 500), optionAt("optn1", 100), optionAt("optn0", 900),
                                  optionAt("optn4", 700), optionAt("optn2", 300), optionAt("optnX", 1100),
                                  optionAt("other1", 1200)}));
        choices.onTap([this](std::size_t i) { taps.push_back(i); });
    }
    void tap(std::size_t i) {
        auto& clip = choices.clips()[i];
        // Pointer events take stage coordinates, so the clip's origin is converted first; down and
        // up at the same point make a tap.
        const rt::Point p = clip->localToGlobal({0, 0});
        t.runtime.stage->pointerDown(p);
        t.runtime.stage->pointerUp(p);
    }
    std::vector<std::size_t> tapAll() {
        taps.clear();
        for (std::size_t i = 0; i < choices.size(); ++i) tap(i);
        return taps;
    }

    rt::ClipPtr board;
    ChoiceSet choices{t.runtime, owner};
    std::vector<std::size_t> taps;
};

TEST_F(ChoiceSetTest, CollectsTheNumberedClipsFromTheFirstNumberInNumberOrder) {
    struct Case {
        const char* prefix;
        int first;
        std::vector<std::string> names;
    };
    // Numbers below the first one are left out, so "optn" from 3 gives two clips, with "optn3" at
    // index 0. The cases share one set, going from 4 clips to 5, 2, 1 and 0, so each collection
    // has to replace the one before.
    const Case cases[] = {{"optn", 1, {"optn1", "optn2", "optn3", "optn4"}},
                          {"optn", 0, {"optn0", "optn1", "optn2", "optn3", "optn4"}},
                          {"optn", 3, {"optn3", "optn4"}},
                          {"other", 0, {"other1"}},
                          {"p", 0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.prefix) + std::to_string(c.first));
        EXPECT_EQ(choices.collect(board, c.prefix, c.first), c.names.size());
        std::vector<std::string> names;
        for (auto& clip : choices.clips()) names.push_back(clip->name());
        EXPECT_EQ(names, c.names);
    }
    EXPECT_EQ(choices.collect(nullptr, "optn"), 0u);
    // Clips the game picked itself keep its order; gaps are skipped.
    auto two = bundle::childAs(board, "optn2"), zero = bundle::childAs(board, "optn0");
    EXPECT_EQ(choices.collect({two, nullptr, zero}), 2u);
    EXPECT_EQ(choices.clips(), (std::vector<rt::DisplayObjectPtr>{two, zero}));
    EXPECT_EQ(tapAll(), (std::vector<std::size_t>{0, 1}));
}

TEST_F(ChoiceSetTest, TextsFillTheClipsInOrderAndTheSurplusClipsHide) {
    choices.collect(board, "optn", 1);
    struct Case {
        std::vector<std::string> texts;
        std::size_t shown;
    };
    // With four clips, two texts hide indexes 2 and 3, and five texts fill four clips and drop
    // "e". The longest list comes last, so clips hidden by the case before must show again.
    const Case cases[] = {
        {{"cat", "hat", "mat", "bat"}, 4}, {{"sun", "fun"}, 2}, {{"a", "b", "c", "d", "e"}, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.size());
        EXPECT_EQ(choices.setTexts(c.texts), c.shown);
        for (std::size_t i = 0; i < choices.size(); ++i) {
            EXPECT_EQ(choices.clips()[i]->visible(), i < c.shown);
            if (i < c.shown) {
                EXPECT_EQ(choices.text(i), c.texts[i]);
            }
        }
    }
    EXPECT_EQ(choices.text(9), "");
}

TEST_F(ChoiceSetTest, TapsGiveTheTappedIndexAndGoOffAndOnTogetherOrOneByOne) {
    choices.collect(board, "optn", 1);
    EXPECT_EQ(tapAll(), (std::vector<std::size_t>{0, 1, 2, 3}));
    choices.setEnabled(false);
    EXPECT_TRUE(tapAll().empty());
    choices.setEnabled(2, true);
    EXPECT_EQ(tapAll(), std::vector<std::size_t>{2});
    choices.setEnabled(true);
    choices.setEnabled(0, false);
    EXPECT_EQ(tapAll(), (std::vector<std::size_t>{1, 2, 3}));
    // Collecting anew lets go of the taps of the clips collected before.
    choices.collect(board, "optn", 3);
    taps.clear();
    // Index 0 is now "optn3". That index was switched off just before, so the off state must not
    // carry over to the new collection.
    tap(0);
    EXPECT_EQ(taps, std::vector<std::size_t>{0});
    EXPECT_FALSE(bundle::childAs(board, "optn1")->hasListeners(rt::PointerType::Tap));
}

TEST_F(ChoiceSetTest, TeardownOrDestructionLeavesNoTapListener) {
    for (bool teardown : {true, false}) {
        SCOPED_TRACE(teardown ? "teardown" : "destroyed");
        // The first pass tears the owner down, so it is made ready again for the second.
        owner.reset();
        taps.clear();
        auto set = std::make_unique<ChoiceSet>(t.runtime, owner);
        set->onTap([this](std::size_t i) { taps.push_back(i); });
        // Five and not four, as the first number defaults to 0 and "optn0" counts too.
        ASSERT_EQ(set->collect(board, "optn"), 5u);
        if (teardown)
            owner.teardown();
        else
            set.reset();
        EXPECT_EQ(registrations(), 0u);
        // The clips come from the board here, since the set is already gone in the second pass.
        for (auto& [n, clip] : bundle::numbered(board, "optn"))
            EXPECT_FALSE(clip->hasListeners(rt::PointerType::Tap));
        for (auto& [n, clip] : bundle::numbered(board, "optn")) {
            const rt::Point p = clip->localToGlobal({0, 0});
            t.runtime.stage->pointerDown(p);
            t.runtime.stage->pointerUp(p);
        }
        EXPECT_TRUE(taps.empty());
    }
}

}  // namespace
}  // namespace kittest
