/*
 * Builds the hint button and the tutorial hands in code, from filled rectangles and lines, and
 * registers them by name. shape() makes the drawings, place() puts them into clips, and
 * defineOne() gives the registry a factory that instantiates the finished definition. Nothing is
 * stored here between calls: a definition lives on in the factory that captured it.
 */
#include "app/kit/kit_symbols.h"

#include <memory>
#include <vector>

#include "runtime/display/symbols.h"

namespace {

rt::SymbolDefPtr shape(const char* name, std::vector<rt::FilledRect> rects,
                       std::vector<rt::Line> lines = {}) {
    rt::ShapeDef def;
    def.rects = std::move(rects);
    def.lines = std::move(lines);
    return std::make_shared<rt::SymbolDef>(rt::SymbolDef{name, def});
}

rt::PlacementDef place(const char* name, rt::SymbolDefPtr content, double x = 0, double y = 0) {
    rt::PlacementDef p;
    p.name = name;
    p.content = std::move(content);
    p.x = x;
    p.y = y;
    return p;
}

// A round-cornered yellow badge with a speaker: the child taps it to hear the instruction again.
rt::SymbolDefPtr hintButton() {
    // Rectangles are x, y, width, height. In each colour a wide and a tall one cross, which leaves
    // the corners cut by 8 units and looks round. The second pair is 6 units smaller on every
    // side, so the first shows as a rim.
    auto badge = shape("hintBadge", {{{-60, -52, 120, 104}, 0xe08a00, 1},
                                     {{-52, -60, 104, 120}, 0xe08a00, 1},
                                     {{-54, -46, 108, 92}, 0xffc62e, 1},
                                     {{-46, -54, 92, 108}, 0xffc62e, 1}});
    const std::uint32_t ink = 0x5a3300;
    // The block is the back of the speaker, the first three lines its cone, left open where it
    // meets the block at x = -18. The other two pairs of lines are bent sound waves.
    auto speaker = shape("hintSpeaker", {{{-34, -12, 16, 24}, ink, 1}},
                         {{{-18, -12}, {2, -30}, 6, ink, 1},
                          {{2, -30}, {2, 30}, 6, ink, 1},
                          {{2, 30}, {-18, 12}, 6, ink, 1},
                          {{14, -10}, {20, 0}, 5, ink, 1},
                          {{20, 0}, {14, 10}, 5, ink, 1},
                          {{24, -22}, {34, 0}, 5, ink, 1},
                          {{34, 0}, {24, 22}, 5, ink, 1}});
    rt::ClipDef clip;
    clip.frames = 1;
    clip.stopped = true;
    // Listed back to front, so the speaker lies on the badge.
    clip.placements = {place("bg", badge), place("icon", speaker)};
    return std::make_shared<rt::SymbolDef>(rt::SymbolDef{KitSymbols::kHintButton, clip});
}

// A hand whose index fingertip is at (0, 0), the palm below it.
rt::SymbolDefPtr handArt(const char* name) {
    // The first rectangle is the index finger, 18 wide from x = -9 and starting at y = 0. That
    // keeps the middle of its tip on the origin, so placing the clip at a point makes the finger
    // touch it.
    const std::uint32_t skin = 0xffd2a8, edge = 0x8a5a3c;
    return shape(name,
                 {{{-9, 0, 18, 58}, skin, 1},
                  {{9, 22, 16, 40}, skin, 1},
                  {{25, 28, 15, 36}, skin, 1},
                  {{-26, 40, 17, 30}, skin, 1},
                  {{-16, 56, 58, 52}, skin, 1},
                  {{-10, 104, 46, 20}, 0x3f7fd0, 1}},
                 {{{-9, 0}, {9, 0}, 2, edge, 1},
                  {{-9, 0}, {-9, 56}, 2, edge, 1},
                  {{9, 0}, {9, 22}, 2, edge, 1},
                  {{-16, 108}, {42, 108}, 2, edge, 1}});
}

// A square ring around the fingertip, the mark of a tap.
rt::SymbolDefPtr ring() {
    const std::uint32_t c = 0xffffff;
    return shape("tapRing", {},
                 {{{-22, -22}, {22, -22}, 4, c, 1},
                  {{22, -22}, {22, 22}, 4, c, 1},
                  {{22, 22}, {-22, 22}, 4, c, 1},
                  {{-22, 22}, {-22, -22}, 4, c, 1}});
}

rt::SymbolDefPtr tapHand() {
    rt::ClipDef clip;
    clip.frames = KitSymbols::kTapFrames;
    // Down onto the point, a ring at the touch, and up again.
    auto ringP = place("ring", ring());
    // The ring belongs to frames 8 to 18, starting when the hand lands. It grows from 0.4 to 1.6
    // of its size, so its half side of 22 goes from 8.8 to 35.2.
    ringP.from = 8;
    ringP.to = 18;
    ringP.keys = {{8, {}, {}, 0.4, 0.4, {}, 1.0}, {18, {}, {}, 1.6, 1.6, {}, 0.0}};
    auto handP = place("hand", handArt("tapHandArt"));
    // The hand comes from 10 right and 34 below, rests on the point from frame 8 to 14 and is back
    // by 22. The first and last keys are equal, so a new round starts without a jump.
    handP.keys = {{1, 10.0, 34.0, 1.05, 1.05, {}, {}},
                  {8, 0.0, 0.0, 1.0, 1.0, {}, {}},
                  {14, 0.0, 0.0, 1.0, 1.0, {}, {}},
                  {22, 10.0, 34.0, 1.05, 1.05, {}, {}}};
    clip.placements = {ringP, handP};
    return std::make_shared<rt::SymbolDef>(rt::SymbolDef{KitSymbols::kTapHand, clip});
}

rt::SymbolDefPtr dragHand() {
    rt::ClipDef clip;
    clip.frames = KitSymbols::kDragFrames;
    // A light press that tells holding on from tapping.
    auto handP = place("hand", handArt("dragHandArt"));
    // The keys give no position, so the hand shrinks to 0.94 and back around its fingertip. The
    // travel itself comes from the tween in HandTutorial, which moves the whole clip.
    handP.keys = {
        {1, {}, {}, 1.0, 1.0, {}, {}}, {6, {}, {}, 0.94, 0.94, {}, {}}, {12, {}, {}, 1.0, 1.0, {}, {}}};
    clip.placements = {handP};
    return std::make_shared<rt::SymbolDef>(rt::SymbolDef{KitSymbols::kDragHand, clip});
}

void defineOne(rt::SymbolRegistry& symbols, const rt::SymbolDefPtr& symbol) {
    // The registered name is the definition's own, so it has to equal the constant that ensure()
    // looks up. The pointer is captured by copy, which keeps the definition alive with the
    // factory.
    symbols.define(symbol->name, [symbol] { return rt::instantiate(symbol); });
}

}  // namespace

void KitSymbols::define(rt::SymbolRegistry& symbols) {
    defineOne(symbols, hintButton());
    defineOne(symbols, tapHand());
    defineOne(symbols, dragHand());
}

// Each name is checked by itself: if only tapHand is known, the other two are still built. Once
// all three are there, a further call costs just the lookups.
void KitSymbols::ensure(rt::SymbolRegistry& symbols) {
    if (!symbols.has(kHintButton)) defineOne(symbols, hintButton());
    if (!symbols.has(kTapHand)) defineOne(symbols, tapHand());
    if (!symbols.has(kDragHand)) defineOne(symbols, dragHand());
}
