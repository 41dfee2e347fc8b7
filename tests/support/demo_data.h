#pragma once

#include <cstdlib>
#include <filesystem>

namespace rt::testing {

// The install folder holding the demo data: BRIMWICK_DATA_DIR in the environment, else the build's.
inline std::filesystem::path demoInstall() {
    if (const char* env = std::getenv("BRIMWICK_DATA_DIR")) return env;
    return BRIMWICK_TEST_DATA_DIR;
}

}  // namespace rt::testing
