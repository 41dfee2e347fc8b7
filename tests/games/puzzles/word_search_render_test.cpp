// The word search as it is drawn: what a found word leaves on the grid.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/games/puzzles/word_search.h"
#include "runtime/backends/sdl/offscreen.h"
#include "tests/games/puzzles/puzzle_fixture.h"

namespace gametest {
namespace {

using word_search::Record;

struct WordSearchRenderTest : PuzzleFixture {
    void SetUp() override {
        if (!demoBuilt()) GTEST_SKIP() << "no demo data";
    }
    rt::Rect cellOnStage(wordSearch& g, int cell) {
        return g.cells()[static_cast<std::size_t>(cell - 1)]->boundsIn(nullptr);
    }
    // Pixels of the cell's square that show `rgb`, as a share of the square.
    static double share(const rt::OffscreenCanvas& canvas, const rt::Rect& r, std::uint32_t rgb) {
        int hits = 0, all = 0;
        for (int y = int(r.y) + 1; y < int(r.bottom()) - 1; ++y)
            for (int x = int(r.x) + 1; x < int(r.right()) - 1; ++x, ++all) {
                const std::uint32_t p = canvas.pixel(x, y) & 0xffffffu;
                bool near = true;
                for (int shift : {16, 8, 0})
                    near = near && std::abs(int((p >> shift) & 0xff) - int((rgb >> shift) & 0xff)) <= 6;
                hits += near;
            }
        return all ? double(hits) / all : 0;
    }
};

// The line of a found word stays on the grid, half see-through in the line colour over the board, across
// every cell of the word and nowhere else.
TEST_F(WordSearchRenderTest, AFoundWordsLineShowsOverItsCells) {
    auto& g = openAs<wordSearch>("wordSearch", "wordSearch", {"sun", "bus", "cup", "mud"});
    ms(200);
    const auto& list = g.searchWords();
    const std::size_t at =
        static_cast<std::size_t>(std::find(list.begin(), list.end(), "SUN") - list.begin());
    const Record sun = g.records()[at];
    auto centre = [&](int cell) {
        const rt::Rect r = cellOnStage(g, cell);
        return rt::Point{r.x + r.width / 2, r.y + r.height / 2};
    };
    // The line colour at half strength over white.
    const std::uint32_t c = g.lineColor();
    auto half = [&](int shift) { return std::uint32_t((((c >> shift) & 0xff) + 0xff + 1) / 2) << shift; };
    const std::uint32_t seen = half(16) | half(8) | half(0);
    // Three letters: the start, the middle and the end cell.
    const std::vector<int> cells = {sun.start, (sun.start + sun.end) / 2, sun.end};

    rt::OffscreenCanvas canvas(1280, 720);
    canvas.render(*t.runtime.stage);
    for (int cell : cells)
        EXPECT_LT(share(canvas, cellOnStage(g, cell), seen), 0.05) << "before, cell " << cell;

    const rt::Point from = centre(sun.start), to = centre(sun.end);
    press(from);
    for (int i = 1; i <= 4; ++i) move({from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4});
    lift(to);
    ASSERT_EQ(g.found(), (std::vector<std::string>{"SUN"}));
    frames(2);
    canvas.render(*t.runtime.stage);
    // The line runs from centre to centre: the end cells are half covered across its width.
    for (int cell : cells)
        EXPECT_GT(share(canvas, cellOnStage(g, cell), seen), 0.15) << "found, cell " << cell;
}

}  // namespace
}  // namespace gametest
