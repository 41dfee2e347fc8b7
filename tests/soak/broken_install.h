#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/soak/soak_app.h"

namespace soaktest {

// The files the main road reads, from launch to the first game of the first set and back.
const std::vector<std::string>& roadFiles();

enum class Fault { Missing, Garbage, Truncated };
const char* faultName(Fault f);
inline void PrintTo(Fault f, std::ostream* os) {
    *os << faultName(f);
}

// An install folder of links to the demo data, with the files in `broken` (install-relative paths)
// taken away or broken.
void makeInstall(const std::filesystem::path& install, const std::set<std::string>& broken, Fault fault);

// Every path under a folder with its size and time (paths under `skip` left out), to see that nothing
// was written there.
using Snapshot = std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>>;
Snapshot snapshot(const std::filesystem::path& folder, const std::filesystem::path& skip = {});

// Whatever broke, back presses (waiting for what is under way, and for an intro) lead home.
bool backHome(SoakApp& app);

// Log lines that name the file (by its file name), and the whole log for a failure message.
int linesNaming(const SoakApp& app, const std::string& file);
std::string wholeLog(const SoakApp& app);

// A name fit for a test case: every character outside [A-Za-z0-9] becomes '_'.
std::string caseName(std::string text);

}  // namespace soaktest
