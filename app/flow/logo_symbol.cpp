/*
 * Builds the logo animation in code, from rectangles and one line of text. logo puts the backdrop,
 * sun, wave and title on a clip of LogoSymbol::kFrames frames, each moving by its own keys, and
 * define registers a factory that makes clips from that one definition.
 */
#include "app/flow/logo_symbol.h"

#include <memory>

#include "runtime/display/symbols.h"

namespace {

rt::SymbolDefPtr shape(const char* name, std::vector<rt::FilledRect> rects) {
    rt::ShapeDef def;
    def.rects = std::move(rects);
    return std::make_shared<rt::SymbolDef>(rt::SymbolDef{name, def});
}

rt::SymbolDefPtr logo() {
    // Full-screen art of 16:9 with its origin at its centre.
    auto backdrop = shape("logoBackdrop", {{{-960, -540, 1920, 1080}, 0xfff4d6, 1}});
    auto sun = shape("logoSun", {{{-120, -120, 240, 240}, 0xffb020, 1}, {{-70, -70, 140, 140}, 0xffe070, 1}});
    auto wave = shape("logoWave", {{{-300, -20, 600, 40}, 0x2a8fd4, 1}});

    rt::TextDef title;
    title.text = "tumblebay";
    title.size = 110;
    title.color = 0x1c4f80;
    title.width = 900;
    title.height = 140;
    title.align = rt::TextAlign::Center;
    title.bold = true;
    auto titleSym = std::make_shared<rt::SymbolDef>(rt::SymbolDef{"logoTitle", title});

    rt::ClipDef clip;
    clip.frames = LogoSymbol::kFrames;

    rt::PlacementDef bg;
    bg.name = "backdrop";
    bg.content = backdrop;
    clip.placements.push_back(bg);

    rt::PlacementDef sunP;
    sunP.name = "sun";
    sunP.content = sun;
    sunP.y = -120;
    // Each key starts with its frame, and an empty slot sets nothing there. The sun grows from 0.1
    // to 1.15 at frame 40, settles at 1.0 by 55, and has shrunk to 0.9 and faded out at 180.
    sunP.keys = {{1, {}, {}, 0.1, 0.1, 0.0, 0.0},
                 {40, {}, {}, 1.15, 1.15, 180.0, 1.0},
                 {55, {}, {}, 1.0, 1.0, 180.0, {}},
                 {150, {}, {}, 1.0, 1.0, 360.0, 1.0},
                 {180, {}, {}, 0.9, 0.9, 360.0, 0.0}};
    clip.placements.push_back(sunP);

    rt::PlacementDef waveP;
    waveP.name = "wave";
    waveP.content = wave;
    waveP.from = 30;
    waveP.y = 60;
    // Slides in from x -700 to 0 over frames 30 to 70, then fades until the last frame.
    waveP.keys = {
        {30, -700.0, {}, {}, {}, {}, 0.0}, {70, 0.0, {}, {}, {}, {}, 1.0}, {180, 0.0, {}, {}, {}, {}, 0.0}};
    clip.placements.push_back(waveP);

    rt::PlacementDef titleP;
    titleP.name = "title";
    titleP.content = titleSym;
    titleP.from = 60;
    // Half the title's width of 900, to the left, which centres the text on the clip's origin.
    titleP.x = -450;
    titleP.y = 110;
    // Rises from y 170 to the resting 110 by frame 95, stays fully visible until 160 and is gone
    // at 180, together with the sun and the wave.
    titleP.keys = {{60, {}, 170.0, {}, {}, {}, 0.0},
                   {95, {}, 110.0, {}, {}, {}, 1.0},
                   {160, {}, {}, {}, {}, {}, 1.0},
                   {180, {}, {}, {}, {}, {}, 0.0}};
    clip.placements.push_back(titleP);

    return std::make_shared<rt::SymbolDef>(rt::SymbolDef{LogoSymbol::kName, clip});
}

}  // namespace

void LogoSymbol::define(rt::SymbolRegistry& symbols) {
    // Built once; the factory's copy of the pointer keeps the definition alive as long as the
    // factory.
    auto symbol = logo();
    symbols.define(kName, [symbol] { return rt::instantiate(symbol); });
}
