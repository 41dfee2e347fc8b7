/*
 * Checks how rt::Files turns data paths into real ones under an install folder, and how it reads
 * files. exists() and readTextAsync() take data paths and turn away those that climb out, as
 * resolve() does, while the static readAll() takes a real path and a size cap. Asynchronous
 * results go through the fixture's queue and reach their callback when a test drains it, provided
 * the owner has not been torn down or destroyed.
 */
#include "runtime/storage/files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "temp_dir.h"

namespace rt {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// The doubled slash has to collapse when resolved, while the spaces, apostrophe and exclamation
// mark in the paths below have to come through unchanged.
const std::string kWhistle = "Brimwick_Data/MusicFiles//Sfx/Whistle2.mp3";
const std::string kAwesome = "Brimwick_Data/MusicFiles//Other Sounds/that's awesome_Zembra.mp3";
const std::string kPerfect = "Brimwick_Data/MusicFiles//Other Sounds/Perfect!_Zembra.mp3";

class FilesTest : public ::testing::Test {
  protected:
    TempDir tmp;
    fs::path install = tmp.path() / "install";
    Log log;
    MainQueue queue;
    // Takes install, log and queue from the members above, so it must stay declared after them.
    Files files{install, tmp.path() / "storage", log, queue};
};

TEST(IsSingleComponent, AcceptsOnlyOneNamedComponent) {
    // Just the exact names "." and ".." are refused for their dots, so "..." and "..a" pass. The
    // last case gives its length because a plain literal would end at the NUL and test "a"
    // instead.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"Brimwick", true},
        {"that's awesome!", true},
        {".hidden", true},
        {"...", true},
        {"..a", true},
        {"", false},
        {".", false},
        {"..", false},
        {"a/b", false},
        {"/a", false},
        {"a/", false},
        {"a\\b", false},
        {std::string("a\0b", 3), false},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(isSingleComponent(name), expected) << '"' << name << '"';
}

TEST_F(FilesTest, ResolvesDataPathsInsideTheInstallFolder) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {kWhistle, "Brimwick_Data/MusicFiles/Sfx/Whistle2.mp3"},
        {"Brimwick_Data/MusicFiles/Sfx/Whistle2.mp3", "Brimwick_Data/MusicFiles/Sfx/Whistle2.mp3"},
        {kAwesome, "Brimwick_Data/MusicFiles/Other Sounds/that's awesome_Zembra.mp3"},
        {kPerfect, "Brimwick_Data/MusicFiles/Other Sounds/Perfect!_Zembra.mp3"},
        {"Brimwick_Data///Sfx", "Brimwick_Data/Sfx"},
        {"Brimwick_Data/./Sfx/", "Brimwick_Data/Sfx"},
        // Dots inside a name do not make it "..".
        {"..Sfx/file..mp3", "..Sfx/file..mp3"},
        {"Sfx/...", "Sfx/..."},
    };
    for (const auto& [dataPath, expected] : cases) {
        SCOPED_TRACE(dataPath);
        auto resolved = files.resolve(dataPath);
        ASSERT_TRUE(resolved);
        // Compared as text: path equality would treat "a//b" and "a/b" alike and hide a doubled slash.
        EXPECT_EQ(resolved->string(), install.string() + "/" + expected);
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(FilesTest, RefusesPathsThatLeaveTheInstallFolder) {
    const std::vector<std::string> cases = {
        "..",
        "../secret.txt",
        "Brimwick_Data/../../secret.txt",
        "Brimwick_Data/..",
        // Refused even when it would land back inside: ".." is never needed by the data.
        "Brimwick_Data/../Brimwick_Data/MusicFiles",
        "/etc/passwd",
        "//etc/passwd",
        "",
        "Brimwick_Data\\Sfx",
    };
    for (const auto& dataPath : cases) {
        SCOPED_TRACE(dataPath);
        // Cleared per case, so the count below shows that one refusal writes exactly one line.
        log.clear();
        EXPECT_EQ(files.resolve(dataPath), std::nullopt);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_THAT(log.lines()[0], HasSubstr("Refused data path: " + dataPath));
    }
}

TEST_F(FilesTest, ExistsFindsRealFilesOnlyInsideTheInstallFolder) {
    for (const auto* dataPath : {&kWhistle, &kAwesome, &kPerfect})
        writeFile(*files.resolve(*dataPath), "mp3");
    // A real file sits where "../secret.txt" leads from the install folder, so a false result
    // below means refusal and not absence.
    writeFile(tmp.path() / "secret.txt", "outside the install folder");

    for (const auto* dataPath : {&kWhistle, &kAwesome, &kPerfect})
        EXPECT_TRUE(files.exists(*dataPath)) << *dataPath;
    EXPECT_TRUE(files.exists("Brimwick_Data/MusicFiles/Sfx/Whistle2.mp3"));
    EXPECT_FALSE(files.exists("Brimwick_Data/MusicFiles//Sfx/Whistle3.mp3"));
    EXPECT_FALSE(files.exists("Brimwick_Data/MusicFiles//Sfx"));  // a folder is not a data file
    EXPECT_TRUE(log.lines().empty());

    EXPECT_FALSE(files.exists("../secret.txt"));
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(FilesTest, ReadAllHonoursTheCap) {
    // The explicit length keeps the NUL and what follows it, so a read that stopped at the NUL
    // would fail the comparison.
    const std::string bytes("abc\0def", 7);
    writeFile(tmp.path() / "seven", bytes);
    writeFile(tmp.path() / "empty", "");
    struct Case {
        const char* file;
        std::size_t cap;
        std::optional<std::string> expected;
    };
    // The cap is inclusive, and a file over it yields nothing rather than a shortened text: seven
    // bytes pass at 7 and fail at 6. An empty file is a result, distinct from nullopt.
    const std::vector<Case> cases = {
        {"seven", 7, bytes},         {"seven", 6, std::nullopt},     {"seven", 100, bytes},
        {"empty", 0, std::string()}, {"missing", 100, std::nullopt}, {".", 100, std::nullopt},  // a folder
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " cap " + std::to_string(c.cap));
        EXPECT_EQ(Files::readAll(tmp.path() / c.file, c.cap), c.expected);
    }
}

TEST_F(FilesTest, ReadTextAsyncDeliversOnlyWhenTheQueueDrains) {
    writeFile(*files.resolve("Brimwick_Data/words.txt"), "cat\nhat\n");
    // Missing and refused paths arrive like successes, as one later call, but with nullopt, so a
    // caller needs no second way to learn of failure.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"Brimwick_Data//words.txt", "cat\nhat\n"},
        {"Brimwick_Data/missing.txt", std::nullopt},
        {"../words.txt", std::nullopt},
    };
    Owner owner;
    for (const auto& [dataPath, expected] : cases) {
        SCOPED_TRACE(dataPath);
        int calls = 0;
        std::optional<std::string> got;
        files.readTextAsync(owner, dataPath, [&](std::optional<std::string> text) {
            ++calls;
            got = std::move(text);
        });
        EXPECT_EQ(calls, 0);
        queue.drain(log);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(got, expected);
        // A second drain must find nothing left to run, or the callback would fire twice.
        queue.drain(log);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(FilesTest, ReadTextAsyncNeverDeliversToATornDownOwner) {
    writeFile(*files.resolve("Brimwick_Data/words.txt"), "cat\n");
    int calls = 0;
    auto count = [&](std::optional<std::string>) { ++calls; };

    Owner tornDown;
    files.readTextAsync(tornDown, "Brimwick_Data/words.txt", count);
    tornDown.teardown();

    // Held by pointer so that it can be destroyed before the drain, with no explicit teardown()
    // call first.
    auto destroyed = std::make_unique<Owner>();
    files.readTextAsync(*destroyed, "Brimwick_Data/words.txt", count);
    destroyed.reset();

    Owner live;
    files.readTextAsync(live, "Brimwick_Data/words.txt", count);
    queue.drain(log);
    EXPECT_EQ(calls, 1);  // only the live owner's
}

}  // namespace
}  // namespace rt
