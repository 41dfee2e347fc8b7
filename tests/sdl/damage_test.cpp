/*
 * Feeds rectangles to Damage one by one and checks what it keeps: cut to the target, merged where
 * they overlap, and held to kMaxRects. The cases form a table, and one loop compares the
 * rectangles, the pixel count and emptiness. Lists are sorted and turned into text first, so the
 * order in which Damage stores them does not matter.
 */
#include "runtime/backends/sdl/damage.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace rt::render {
namespace {

// Squares start 100 apart, so 40 fit in this width; kMaxRects must not exceed that or the extra
// ones would be cut away.
constexpr SDL_Rect kTarget{0, 0, 4000, 100};

// Ten-pixel squares along a row, far enough apart that no two merge cheaply.
std::vector<SDL_Rect> apart(std::size_t n) {
    std::vector<SDL_Rect> rects;
    for (std::size_t i = 0; i < n; ++i) rects.push_back({static_cast<int>(i) * 100, 0, 10, 10});
    return rects;
}

std::vector<SDL_Rect> plus(std::vector<SDL_Rect> rects, SDL_Rect r) {
    rects.push_back(r);
    return rects;
}

std::vector<SDL_Rect> sorted(std::vector<SDL_Rect> rects) {
    std::sort(rects.begin(), rects.end(), [](const auto& a, const auto& b) {
        return std::tie(a.x, a.y, a.w, a.h) < std::tie(b.x, b.y, b.w, b.h);
    });
    return rects;
}

// SDL_Rect has no comparison operator, and a text also makes a failed check readable.
std::string text(const std::vector<SDL_Rect>& rects) {
    std::string s;
    for (const auto& r : rects)
        s += "{" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," +
             std::to_string(r.h) + "} ";
    return s;
}

struct Case {
    const char* name;
    std::vector<SDL_Rect> added;
    std::vector<SDL_Rect> expected;
};

TEST(Damage, KeepsDisjointRectsWithinTheTarget) {
    // The least wasteful pair once one rect too many: the last square beside the first.
    std::vector<SDL_Rect> crowded = plus(apart(Damage::kMaxRects), {12, 0, 10, 10});
    std::vector<SDL_Rect> crowdedAfter = apart(Damage::kMaxRects);
    // The gap between 0..10 and 12..22 is 2 pixels wide, so this union wastes 20, while joining
    // the added square to the one at 100 would waste 780.
    crowdedAfter[0] = {0, 0, 22, 10};
    // In the third case the last two rectangles first join to {0,0,15,15}, which now overlaps the
    // one starting at x 14, giving {0,0,19,15}. Merging therefore has to repeat until nothing
    // overlaps.
    const Case cases[] = {
        {"overlapping rects merge", {{0, 0, 10, 10}, {5, 5, 10, 10}}, {{0, 0, 15, 15}}},
        {"touching rects stay apart", {{0, 0, 10, 10}, {10, 0, 10, 10}}, {{0, 0, 10, 10}, {10, 0, 10, 10}}},
        {"a union takes in what it then overlaps",
         {{14, 0, 5, 2}, {0, 0, 10, 10}, {5, 5, 10, 10}},
         {{0, 0, 19, 15}}},
        {"a rect inside another adds nothing", {{0, 0, 50, 50}, {10, 10, 5, 5}}, {{0, 0, 50, 50}}},
        {"cut to the target", {{-10, -10, 20, 20}, {3990, 90, 50, 50}}, {{0, 0, 10, 10}, {3990, 90, 10, 10}}},
        {"outside the target or empty adds nothing", {{5000, 0, 10, 10}, {0, 0, 0, 10}, {0, 0, 10, -1}}, {}},
        {"as many as the limit stay apart", apart(Damage::kMaxRects), apart(Damage::kMaxRects)},
        {"past the limit the least wasteful pair merges", crowded, crowdedAfter},
    };
    for (const auto& c : cases) {
        // A new Damage per case keeps rectangles from one case out of the next.
        Damage damage;
        for (const auto& r : c.added) damage.add(r, kTarget);
        std::size_t pixels = 0;
        // Areas can simply be added because the expected rectangles never overlap.
        for (const auto& r : c.expected) pixels += static_cast<std::size_t>(r.w * r.h);
        EXPECT_EQ(text(sorted(damage.rects())), text(sorted(c.expected))) << c.name;
        EXPECT_EQ(damage.pixels(), pixels) << c.name;
        EXPECT_EQ(damage.empty(), c.expected.empty()) << c.name;
    }
}

}  // namespace
}  // namespace rt::render
