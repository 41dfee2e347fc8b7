#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

struct ProgramOptions {
    std::filesystem::path dataDir;
    std::filesystem::path storageDir;
    double width = 1280;
    double height = 720;
    // The window covers the display and the stage takes the display's size (known only once it is asked).
    bool fullscreen = false;
    std::uint64_t seed = 0;
    bool headless = false;
    double seconds = 0;  // 0: until closed (window) or 10 (headless)
    std::string script;
    std::string screenshot;
    // A trial more-apps feed in place of the parent settings' one.
    std::string feed;
    std::string feedHost;  // empty: the feed address's host
    std::string feedList = "Brimwick";
    // Window: print the frame counts every second (for the idle benchmark).
    bool frameStats = false;
    // The page program beside this one, which shows web pages over the window.
    std::filesystem::path webViewProgram;
    bool help = false;
};

struct ParsedOptions {
    ProgramOptions options;
    std::string error;
};

// Reads the command line; defaults come from the environment (XDG data folder) and the build.
ParsedOptions parseProgramOptions(int argc, char** argv);

// The data folder and the page program of a program in that folder: beside it (a build, or a copy with its
// data), else where an install puts them, else the build's demo data.
struct ProgramFiles {
    std::filesystem::path dataDir;
    std::filesystem::path webViewProgram;
};
ProgramFiles programFiles(const std::filesystem::path& programFolder);
std::string programUsage();
