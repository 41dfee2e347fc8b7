// Stored records on any bytes: the store reads them, and the progress and music records are opened,
// written and read again as the app does.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "app/core/app_context.h"
#include "app/data/progress_record.h"
#include "app/sound/sound_manager.h"
#include "runtime/engine/runtime.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rt::RuntimeOptions options;
    options.installDir = fuzz::scratch() / "install";
    options.storageDir = fuzz::scratch() / "storage";
    std::filesystem::remove_all(options.storageDir);
    for (const char* name : {"Brimwick", "appMusic", "RatingsDone", "DynamicMoreApps"})
        fuzz::writeFile(options.storageDir / (std::string(name) + ".json"), data, size);
    rt::Runtime runtime(options);
    for (const char* name : {"RatingsDone", "DynamicMoreApps"}) (void)runtime.store.get(name);
    AppContext ctx(runtime);
    for (const char* set : {"Set_1", "Set_2", "Set_17"}) {
        auto progress = ProgressRecord::open(ctx.rt.store, ctx.rt.log, set, 9);
        ProgressRecord::write(ctx.rt.store, set, ProgressRecord::kCurrentPoint, progress.currentPoint + 1);
        ProgressRecord::open(ctx.rt.store, ctx.rt.log, set, 9);
    }
    ctx.soundManager().initSoundObjects();
    (void)ctx.soundManager().GetBGSound();
    return 0;
}
