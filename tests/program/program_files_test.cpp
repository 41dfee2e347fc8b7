// Where the program looks for its data and its page program, from its own folder: beside it (the build, or
// a copy with its data), else where an install puts them, else the build's demo data.
#include <gtest/gtest.h>

#include <fstream>

#include "program/program_options.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct Layout {
    const char* name;
    bool dataBeside;      // bin/Brimwick_Data
    bool dataFileBeside;  // bin/Brimwick_Data, a file and not a folder
    bool dataInstalled;   // the install's data folder, Brimwick_Data inside
    bool pageBeside;
    bool pageInstalled;
    const char* data;  // "bin", "installed" or "build"
    const char* page;  // "bin" or "installed"
};

void PrintTo(const Layout& l, std::ostream* os) {
    *os << l.name;
}

class ProgramFilesTest : public ::testing::TestWithParam<Layout> {};

TEST_P(ProgramFilesTest, FindsTheDataAndThePageProgram) {
    const Layout& l = GetParam();
    rt::testing::TempDir dir;
    const fs::path bin = dir.path() / "prefix" / "bin";
    const fs::path installed = (bin / BRIMWICK_INSTALLED_DATA).lexically_normal();
    const fs::path installedPage = (bin / BRIMWICK_INSTALLED_WEB_VIEW).lexically_normal();
    fs::create_directories(bin);
    if (l.dataBeside) fs::create_directories(bin / "Brimwick_Data");
    if (l.dataFileBeside) std::ofstream(bin / "Brimwick_Data") << "not a folder";
    if (l.dataInstalled) fs::create_directories(installed / "Brimwick_Data");
    if (l.pageBeside) std::ofstream(bin / "brimwick-web-view") << "";
    if (l.pageInstalled) {
        fs::create_directories(installedPage.parent_path());
        std::ofstream(installedPage) << "";
    }

    const auto found = programFiles(bin);
    const std::string data = l.data;
    EXPECT_EQ(found.dataDir, data == "bin"         ? bin
                             : data == "installed" ? installed
                                                   : fs::path(BRIMWICK_DEFAULT_DATA));
    EXPECT_EQ(found.webViewProgram, std::string(l.page) == "bin" ? bin / "brimwick-web-view" : installedPage);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ProgramFilesTest,
    ::testing::Values(Layout{"Build", true, false, false, true, false, "bin", "bin"},
                      Layout{"Installed", false, false, true, false, true, "installed", "installed"},
                      Layout{"BesideWinsOverInstalled", true, false, true, true, true, "bin", "bin"},
                      Layout{"AFileIsNoDataFolder", false, true, true, false, true, "installed", "installed"},
                      Layout{"NeitherFallsBackToTheBuild", false, false, false, false, false, "build",
                             "bin"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
