// 1280x720 frames of 500 objects, 100 of them text, drawn by the software renderer: the whole frame, a
// frame where one small object moved (about 1 % of the stage damaged) and a frame where nothing changed.
#include <benchmark/benchmark.h>

#include "runtime/backends/sdl/offscreen.h"
#include "runtime/core/log.h"
#include "runtime/display/shape.h"
#include "runtime/display/stage.h"

namespace {

struct Scene {
    rt::Log log;
    rt::StagePtr stage = rt::Stage::create(1280, 720, log);
    rt::DisplayObjectPtr mover;

    Scene() {
        const char* words[] = {"cat",  "ship", "frog", "train", "boat",
                               "cake", "fish", "star", "moon",  "tree"};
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
                shape->fillRect(0, 0, 40, 28, 0x3080c0 + static_cast<std::uint32_t>(i) * 97,
                                i % 3 ? 1.0 : 0.6);
                group->addChild(shape);
                group->setRotation(i % 7 == 0 ? 15 : 0);
            }
            stage->addChild(group);
        }
        // A badge sliding to and fro: its old and new bounds together are about 1 % of the stage.
        auto badge = rt::Shape::create();
        badge->fillRect(0, 0, 122, 68, 0xe04020);
        badge->setPosition(600, 340);
        mover = stage->addChild(badge);
    }
};

void BM_RenderFullFrame(benchmark::State& state) {
    Scene scene;
    rt::OffscreenCanvas canvas(1280, 720);
    canvas.render(*scene.stage);  // the text cache warms up on the first frame, as in the game
    for (auto _ : state) {
        canvas.renderer().invalidate();
        canvas.render(*scene.stage);
    }
}
BENCHMARK(BM_RenderFullFrame)->Unit(benchmark::kMillisecond);

void BM_RenderDamagedFrame(benchmark::State& state) {
    Scene scene;
    rt::OffscreenCanvas canvas(1280, 720);
    canvas.render(*scene.stage);
    double step = 2;
    std::size_t pixels = 0;
    for (auto _ : state) {
        scene.mover->setX(scene.mover->x() + step);
        step = -step;
        canvas.render(*scene.stage);
        pixels = canvas.renderer().damagedPixels();
    }
    state.counters["damaged_%"] = 100.0 * static_cast<double>(pixels) / (1280.0 * 720.0);
}
BENCHMARK(BM_RenderDamagedFrame)->Unit(benchmark::kMillisecond);

void BM_RenderUnchangedFrame(benchmark::State& state) {
    Scene scene;
    rt::OffscreenCanvas canvas(1280, 720);
    canvas.render(*scene.stage);
    for (auto _ : state) benchmark::DoNotOptimize(canvas.render(*scene.stage));
}
BENCHMARK(BM_RenderUnchangedFrame)->Unit(benchmark::kMillisecond);

}  // namespace
