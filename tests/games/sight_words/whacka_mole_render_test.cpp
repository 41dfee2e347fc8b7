// Whack-a-mole as it is drawn on the demo bundle: what a child can see of the bears before they pop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "app/core/bundle_children.h"
#include "app/games/sight_words/sightwords_whacka_mole.h"
#include "runtime/backends/sdl/offscreen.h"
#include "tests/games/demo_entries.h"

namespace gametest {
namespace {

// Pixels of `rgb` inside `r` on the canvas.
int count(const rt::OffscreenCanvas& canvas, const rt::Rect& r, std::uint32_t rgb) {
    int n = 0;
    for (int y = std::max(0, int(r.y)); y < std::min(canvas.height(), int(r.bottom())); ++y)
        for (int x = std::max(0, int(r.x)); x < std::min(canvas.width(), int(r.right())); ++x)
            n += (canvas.pixel(x, y) & 0xffffffu) == rgb;
    return n;
}

// A bear down in its hole draws neither its fur nor its sign: the child cannot read the words before they
// pop. The popping bear, once up, draws both.
TEST(WhackaMoleRender, AWaitingBearShowsNeitherItselfNorItsWord) {
    const auto entries = demoEntries({"Sightwords_WhackaMole"});
    if (entries.empty() || !demoBundleBuilt("Set_1/Sightwords_WhackaMole.bwb"))
        GTEST_SKIP() << "no demo data";
    DemoApp d(entries.front().set);
    ASSERT_TRUE(d.loaded());
    auto game = d.openEntry(entries.front());
    ASSERT_TRUE(game);
    auto& g = dynamic_cast<Sightwords_WhackaMole&>(*game);
    ASSERT_TRUE(g.popping());
    // Well up: the pop's middle.
    auto up = bundle::childAs<rt::Clip>(g.popping(), "up");
    ASSERT_TRUE(up);
    for (int i = 0; i < 100 && up->currentFrame() < up->totalFrames() / 2; ++i) d.t.frames(1);

    // The holes stand close together, so the popping bear reaches into its neighbours' boxes: the waiting
    // bears are looked at on a frame drawn without it.
    rt::OffscreenCanvas canvas(1280, 720), waiting(1280, 720);
    canvas.render(*d.t.runtime.stage);
    g.popping()->setVisible(false);
    waiting.render(*d.t.runtime.stage);
    g.popping()->setVisible(true);
    const std::uint32_t fur = 0x8b5a2b, sign = 0xffffff;
    for (const auto& bear : g.bearsInPlay()) {
        SCOPED_TRACE(bear->name());
        auto txt = bundle::childPath(bear, "up.txt");
        ASSERT_TRUE(txt);
        const rt::Rect body = bear->boundsIn(nullptr), board = txt->boundsIn(nullptr);
        if (bear == g.popping()) {
            EXPECT_GT(count(canvas, body, fur), 500);
            EXPECT_GT(count(canvas, board, sign), 500);
        } else {
            EXPECT_EQ(count(waiting, body, fur), 0);
            EXPECT_EQ(count(waiting, board, sign), 0);
        }
    }
}

}  // namespace
}  // namespace gametest
