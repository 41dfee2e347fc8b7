// One 1280x720 frame of 500 objects, 100 of them text, drawn by the software renderer.
#include <benchmark/benchmark.h>

#include "runtime/backends/sdl/offscreen.h"
#include "runtime/core/log.h"
#include "runtime/display/shape.h"
#include "runtime/display/stage.h"

namespace {

void BM_RenderFrame(benchmark::State& state) {
    rt::Log log;
    auto stage = rt::Stage::create(1280, 720, log);
    const char* words[] = {"cat", "ship", "frog", "train", "boat", "cake", "fish", "star", "moon", "tree"};
    for (int i = 0; i < 500; ++i) {
        auto group = rt::Container::create();
        group->setPosition(40 + (i % 25) * 48, 30 + (i / 25) * 34);
        if (i % 5 == 0) {
            auto text = rt::TextField::create();
            text->setText(words[i % 10]);
            text->setFontSize(18);
            text->setColor(0x202060);
            text->setBox(60, 26);
            group->addChild(text);
        } else {
            auto shape = rt::Shape::create();
            shape->fillRect(0, 0, 40, 28, 0x3080c0 + static_cast<std::uint32_t>(i) * 97, i % 3 ? 1.0 : 0.6);
            group->addChild(shape);
            group->setRotation(i % 7 == 0 ? 15 : 0);
        }
        stage->addChild(group);
    }
    rt::OffscreenCanvas canvas(1280, 720);
    canvas.render(*stage);  // the text cache warms up on the first frame, as in the game
    for (auto _ : state) canvas.render(*stage);
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

}  // namespace
