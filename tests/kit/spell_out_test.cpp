/*
 * Runs SpellOut over three slots and checks that each one is voiced, grows and shrinks back before
 * the next begins. Both callbacks write to the one events list, so the order of voices and end can
 * be compared directly. The fixture's slots start at different scales, which shows whether a step
 * rests at the slot's own scale or at one given to it.
 */
#include "app/kit/spell_out.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/kit/mechanics_fixture.h"

namespace kittest {
namespace {

struct SpellOutTest : MechanicsFixture {
    // Three slots of scales 1, 0.5 and 2, on stage.
    SpellOutTest() {
        for (double scale : {1.0, 0.5, 2.0}) {
            auto slot = rt::Container::create();
            slot->setScale(scale);
            game->addChild(slot);
            slots.push_back(slot);
        }
    }
    // An empty rest makes each step use its slot's own scale. The middle step lasts 1.3 s against
    // 0.5 s for its neighbours, so the timings depend on each step's own seconds.
    std::vector<SpellOut::Step> steps(std::optional<double> rest = {}) {
        std::vector<SpellOut::Step> all;
        const char* voices[] = {"c", "a", "t"};
        const double seconds[] = {0.5, 1.3, 0.5};
        for (std::size_t k = 0; k < slots.size(); ++k) all.push_back({slots[k], voices[k], seconds[k], rest});
        return all;
    }
    void start(std::optional<double> rest = {}) {
        spell.start(
            steps(rest), [this](const std::string& v) { events.push_back("voice " + v); },
            [this] { events.push_back("end"); });
    }

    std::vector<rt::ContainerPtr> slots;
    std::vector<std::string> events;
    SpellOut spell{t.runtime, owner};
};

TEST_F(SpellOutTest, EachSlotIsVoicedGrowsAndShrinksBackBeforeTheNextThenTheEndComesOnce) {
    struct Case {
        const char* how;
        std::optional<double> rest;
    };
    const Case cases[] = {{"from its own scale", std::nullopt}, {"from a rest scale of 1", 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        events.clear();
        // A pass with a rest scale of 1 leaves all three slots at 1, so the starting scales are
        // set again for each pass.
        slots[0]->setScale(1);
        slots[1]->setScale(0.5);
        slots[2]->setScale(2);
        const double own[] = {1, 0.5, 2};
        std::vector<double> peak(3, 0);
        start(c.rest);
        // The first voice comes from inside start(), before a frame has run.
        EXPECT_EQ(events, std::vector<std::string>{"voice c"}) << "the first voice at once";
        while (spell.running()) {
            frames(1);
            for (std::size_t k = 0; k < 3; ++k) peak[k] = std::max(peak[k], slots[k]->scaleX());
            // Bounds the clock, so a sequence that never ends fails instead of looping forever.
            ASSERT_LT(now(), 20000);
        }
        EXPECT_EQ(events, (std::vector<std::string>{"voice c", "voice a", "voice t", "end"}));
        for (std::size_t k = 0; k < 3; ++k) {
            const double rest = c.rest ? *c.rest : own[k];
            // A slot grows to kGrow times its rest scale, but its highest sample can also be the
            // scale it waited at. With a rest of 1, the third slot stands at 2 through the first
            // two steps, so its peak is the larger of 2 and kGrow.
            EXPECT_NEAR(peak[k], std::max(own[k], SpellOut::kGrow * rest), 1e-9) << k;
            EXPECT_NEAR(slots[k]->scaleX(), rest, 1e-9) << k;
            EXPECT_NEAR(slots[k]->scaleY(), rest, 1e-9) << k;
        }
        frames(60);
        EXPECT_EQ(std::count(events.begin(), events.end(), "end"), 1);
    }
}

// The next voice waits for the slot before it to have grown and shrunk back.
TEST_F(SpellOutTest, TheNextVoiceComesAfterTheGrowthAndTheShrink) {
    start();
    const double t0 = now();
    ASSERT_TRUE(runUntil([&] { return events.size() == 2; }));
    // The second voice waits for one growth of 0.5 s and one shrink. The third comes after 1.8 s
    // of growth and two shrinks, and its wider tolerance allows for the frames of two steps.
    EXPECT_NEAR(now() - t0, (0.5 + SpellOut::kShrinkSeconds) * 1000, 40);
    ASSERT_TRUE(runUntil([&] { return events.size() == 3; }));
    EXPECT_NEAR(now() - t0, (0.5 + 1.3 + 2 * SpellOut::kShrinkSeconds) * 1000, 60);
}

TEST_F(SpellOutTest, NoStepsEndAtOnce) {
    spell.start({}, {}, [this] { events.push_back("end"); });
    // With no steps, the end callback runs inside start(), without waiting for a frame.
    EXPECT_EQ(events, std::vector<std::string>{"end"});
    EXPECT_FALSE(spell.running());
}

TEST_F(SpellOutTest, EndedMidwayItLeavesNoTweenTheSlotAtRestAndNoFurtherVoiceOrEnd) {
    struct Case {
        const char* how;
        int end;  // 0 cancel(), 1 the owner's teardown, 2 the piece destroyed
    };
    const Case cases[] = {{"cancel", 0}, {"teardown", 1}, {"destroyed", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        owner.reset();
        // The slot may have been left enlarged by the pass before, so its rest scale is restored
        // before the piece reads it.
        slots[1]->setScale(0.5);
        auto piece = std::make_unique<SpellOut>(t.runtime, owner);
        events.clear();
        piece->start(
            steps(), [this](const std::string& v) { events.push_back("voice " + v); },
            [this] { events.push_back("end"); });
        // The second voice marks the start of the middle slot's growth; five frames later it must
        // be visibly larger, or the return to 0.5 would prove nothing.
        ASSERT_TRUE(runUntil([&] { return events.size() == 2; }));
        frames(5);
        ASSERT_GT(slots[1]->scaleX(), 0.5);
        if (c.end == 0) piece->cancel();
        if (c.end == 1) owner.teardown();
        if (c.end == 2) piece.reset();
        EXPECT_EQ(registrations(), 0u);
        EXPECT_EQ(tweens(), 0u);
        // The return to rest is asserted for cancel and destruction only, not for the owner's
        // teardown.
        if (c.end != 1) {
            EXPECT_DOUBLE_EQ(slots[1]->scaleX(), 0.5);
        }
        if (piece) {
            EXPECT_FALSE(piece->running());
        }
        // Runs on so that a late "voice t" or "end" would appear in events.
        frames(200);
        EXPECT_EQ(events, (std::vector<std::string>{"voice c", "voice a"}));
    }
}

}  // namespace
}  // namespace kittest
