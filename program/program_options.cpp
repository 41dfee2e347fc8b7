/*
 * Turns the command line into a ProgramOptions, or into an error text that the caller must test
 * before using the options. Defaults are filled in first, from the program's own folder, the
 * environment and the clock, and then arguments overwrite them from left to right, so a repeated
 * option keeps its last value. Parsing stops at the first error. Rules that involve several
 * options wait until the loop is over, so the order of arguments does not affect them.
 */
#include "program/program_options.h"

#include <chrono>
#include <cstdlib>

namespace {

// A variable that is set but empty counts as unset; otherwise the result would be a path relative
// to the working directory. The temporary folder is the last resort.
std::filesystem::path defaultStorage() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "brimwick";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "brimwick";
    return std::filesystem::temp_directory_path() / "brimwick";
}

// The folder of this program; empty when it cannot be told.
std::filesystem::path selfFolder(const char* argv0) {
    std::error_code ec;
    auto self = std::filesystem::canonical("/proc/self/exe", ec);
    // A successful `absolute` clears `ec`, so the test below reflects whichever lookup ran last.
    // With no `argv0` the first error stands and the result is empty.
    if (ec && argv0) self = std::filesystem::absolute(argv0, ec);
    return ec ? std::filesystem::path() : self.parent_path();
}

std::filesystem::path buildData() {
#ifdef BRIMWICK_DEFAULT_DATA
    return BRIMWICK_DEFAULT_DATA;
#else
    return ".";
#endif
}

// The whole text must be a non-negative number: "12x" fails because `stod` uses 2 of its 3
// characters, and "" fails by throwing. `out` may already be overwritten when this returns false.
bool number(const std::string& text, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size() && out >= 0;
    } catch (...) {
        return false;
    }
}

}  // namespace

ProgramFiles programFiles(const std::filesystem::path& programFolder) {
    ProgramFiles f{buildData(), programFolder / "brimwick-web-view"};
    // With no known folder, the lookups below would be relative to the working directory, so the
    // build's data folder stands.
    if (programFolder.empty()) return f;
    std::error_code ec;
    // Only the program's own location counts: nothing from the environment moves the data it plays.
    const auto installed = (programFolder / BRIMWICK_INSTALLED_DATA).lexically_normal();
    // The `ec` overloads make an unreadable path count as absent instead of throwing.
    if (std::filesystem::is_directory(programFolder / "Brimwick_Data", ec))
        f.dataDir = programFolder;
    else if (std::filesystem::is_directory(installed / "Brimwick_Data", ec))
        f.dataDir = installed;
    const auto installedPage = (programFolder / BRIMWICK_INSTALLED_WEB_VIEW).lexically_normal();
    // A page program beside this one wins. When neither exists, the path beside it is kept, so the
    // result may name a file that is not there.
    if (!std::filesystem::exists(f.webViewProgram, ec) && std::filesystem::exists(installedPage, ec))
        f.webViewProgram = installedPage;
    return f;
}

std::string programUsage() {
    return "usage: brimwick [--data DIR] [--storage DIR] [--fullscreen | --size WxH] [--seed N]\n"
           "                [--headless [--seconds N] [--script FILE]] [--seconds N] [--screenshot FILE]\n"
           "                [--frame-stats]\n"
           "                [--feed URL [--feed-host HOST] [--feed-list NAME]]\n";
}

ParsedOptions parseProgramOptions(int argc, char** argv) {
    ParsedOptions p;
    ProgramOptions& o = p.options;
    const auto self = selfFolder(argc > 0 ? argv[0] : nullptr);
    auto files = programFiles(self);
    o.dataDir = files.dataDir;
    if (!self.empty()) o.webViewProgram = files.webViewProgram;
    o.storageDir = defaultStorage();
    o.seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    bool secondsGiven = false, sizeGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument whatever it looks like and moves `i` past it, so the loop does
        // not read it again as an option. On failure `p.error` is already set and the caller only
        // has to return.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                p.error = arg + " needs a value";
                return false;
            }
            into = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--fullscreen") {
            o.fullscreen = true;
        } else if (arg == "--frame-stats") {
            o.frameStats = true;
        } else if (arg == "--data") {
            if (!value(v)) return p;
            o.dataDir = v;
        } else if (arg == "--storage") {
            if (!value(v)) return p;
            o.storageDir = v;
        } else if (arg == "--script") {
            if (!value(o.script)) return p;
        } else if (arg == "--feed") {
            if (!value(o.feed)) return p;
        } else if (arg == "--feed-host") {
            if (!value(o.feedHost)) return p;
        } else if (arg == "--feed-list") {
            if (!value(o.feedList)) return p;
        } else if (arg == "--screenshot") {
            if (!value(o.screenshot)) return p;
        } else if (arg == "--seconds") {
            if (!value(v)) return p;
            if (!number(v, o.seconds)) p.error = "--seconds needs a number of seconds";
            secondsGiven = true;
        } else if (arg == "--seed") {
            if (!value(v)) return p;
            double seed = 0;
            if (!number(v, seed)) p.error = "--seed needs a whole number";
            o.seed = static_cast<std::uint64_t>(seed);
        } else if (arg == "--size") {
            if (!value(v)) return p;
            auto x = v.find('x');
            double w = 0, h = 0;
            // For "1280x720" the `x` is at 4, giving "1280" and "720". The missing `x` is tested
            // first, as `npos + 1` wraps to 0. Both sides must lie within 64 to 8192.
            if (x == std::string::npos || !number(v.substr(0, x), w) || !number(v.substr(x + 1), h) ||
                w < 64 || h < 64 || w > 8192 || h > 8192)
                p.error = "--size needs WxH, for example 1280x720";
            o.width = w;
            o.height = h;
            sizeGiven = true;
        } else {
            p.error = "unknown option " + arg;
        }
        if (!p.error.empty()) return p;
    }
    // Tested before a given size clears `fullscreen`, so headless with full screen is an error
    // even when `--size` is present.
    if (o.headless && o.fullscreen) p.error = "--fullscreen needs a display, not --headless";
    // A size asked for is a window of that size, full screen or not.
    if (sizeGiven) o.fullscreen = false;
    // The flag tells an explicit `--seconds 0` from no option at all: the first stays 0, the
    // second becomes 10.
    if (o.headless && !secondsGiven) o.seconds = 10;
    return p;
}
