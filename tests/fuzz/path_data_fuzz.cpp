// The path data on any bytes: the app reads the file and answers every lookup of every set.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/core/app_context.h"
#include "app/core/app_data.h"
#include "app/data/json_database.h"
#include "runtime/engine/runtime.h"
#include "tests/fuzz/fuzz_support.h"

// Each input gets a runtime and context of its own, but the two folders and the static
// AppData::CurrentSet outlive it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rt::RuntimeOptions options;
    options.installDir = fuzz::scratch() / "install";
    options.storageDir = fuzz::scratch() / "storage";
    // Written before the runtime and the context exist, so neither can meet an earlier input's
    // file.
    fuzz::writeFile(options.installDir / JsonDatabase::kFile, data, size);
    rt::Runtime runtime(options);
    AppContext ctx(runtime);
    auto& db = ctx.jsonDatabase();
    runtime.tick(runtime.frameMs());
    // Runs one set past kSets, and from 0, to ask for unlisted names too.
    for (int set = 0; set <= JsonDatabase::kSets + 1; ++set) {
        AppData::CurrentSet = "Set_" + std::to_string(set);
        const int length = db.getSetLength();
        // A length of 3 asks for -1 to 4; the cap of 200 bounds the work when the data yields a
        // huge length.
        for (int i = -1; i <= length + 1 && i < 200; ++i) {
            db.getGameName(i);
            db.getSWFName(i);
            db.getWords(i);
            db.getAlphabet(i);
            db.getTransition(i);
            db.getInstructionSound(i);
            db.getGameType(i);
        }
    }
    return 0;
}
