// One tick of a busy stage: 2,000 objects, 200 playing clips, 100 running tweens and 50 timers.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <tuple>

#include "runtime/engine/runtime.h"
#include "runtime/net/recording_http_client.h"

namespace {

// Install and storage share one folder under the temp directory, created first so that both paths
// exist.
rt::RuntimeOptions options() {
    rt::RuntimeOptions o;
    auto dir = std::filesystem::temp_directory_path() / "brimwick-bench";
    std::filesystem::create_directories(dir);
    o.installDir = dir;
    o.storageDir = dir;
    o.makeHttp = [](rt::Log& log) { return std::make_unique<rt::RecordingHttpClient>(log); };
    return o;
}

void BM_TickBusyStage(benchmark::State& state) {
    rt::Runtime runtime(options());
    rt::Owner owner;
    auto shape = std::make_shared<rt::SymbolDef>(
        rt::SymbolDef{"dot", rt::ShapeDef{{{{0, 0, 8, 8}, 0xff8800, 1}}, {}}});
    rt::ClipDef walk{24, {{"walk", 1}}, false, {}};
    // The leg holds frames 1 to 12 and the arm 13 to 24, so they never overlap and the clip has
    // one child at a time.
    for (auto [name, from, to] : {std::tuple{"leg", 1, 12}, std::tuple{"arm", 13, 24}}) {
        rt::PlacementDef p;
        p.name = name;
        p.content = shape;
        p.from = from;
        p.to = to;
        walk.placements.push_back(p);
    }
    auto walker = std::make_shared<rt::SymbolDef>(rt::SymbolDef{"walker", walk});

    std::vector<rt::DisplayObjectPtr> shapes;
    int objects = 0;
    for (int g = 0; g < 200; ++g) {  // 200 clips, each with one timeline child at a time: 400 objects
        auto clip = rt::Clip::create(walker);
        clip->setPosition(g * 6, g % 40 * 15);
        runtime.stage->addChild(clip);
        objects += 2;
    }
    // The clips made 400 objects. Each group adds itself and 9 shapes, so 160 groups supply the
    // other 1600, and their 1440 shapes are more than the 100 the tweens below index.
    while (objects < 2000) {
        auto group = rt::Container::create();
        runtime.stage->addChild(group);
        ++objects;
        for (int i = 0; i < 9 && objects < 2000; ++i, ++objects) {
            auto s = rt::instantiate(shape);
            s->setPosition(i * 10, objects % 700);
            group->addChild(s);
            shapes.push_back(s);
        }
    }
    // A timer that starts itself again when it fires. A lambda cannot name itself, so it is handed
    // in as `self`; `i` and `self` are captured by value because these parameters are gone when
    // the timer fires. Delays run from 100 to 149.
    auto rearm = [&](auto&& self, int i) -> void {
        runtime.timers.start(owner, 100 + i, [&, i, self] { self(self, i); });
    };
    for (int i = 0; i < 50; ++i) rearm(rearm, i);
    for (int i = 0; i < 100; ++i)
        runtime.tweens.to(owner, shapes[static_cast<std::size_t>(i)], 3600, {.x = 1000, .alpha = 0.5},
                          {.repeat = -1});

    // Only the ticks are timed, not the set-up; each advances the clock by about 16.7 ms.
    for (auto _ : state) runtime.tick(1000.0 / 60);
    state.counters["objects"] = objects;
}
BENCHMARK(BM_TickBusyStage)->Unit(benchmark::kMicrosecond);

}  // namespace
