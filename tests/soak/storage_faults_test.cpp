/*
 * Runs the whole app on storage that breaks in different ways and checks what survives on disk,
 * what gets reported and whether play goes on. The SIGKILL and the file size limit would hurt the
 * test process itself, so they are confined to a forked child, which sends its findings back as
 * text through a pipe. The other two conditions are made in a temporary folder and played in the
 * test process. The parameterised test runs one shared play-through, which gathers what it saw in
 * a JSON object, and then judges that object by the kind of trouble it set up.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/core/helper.h"
#include "app/data/progress_record.h"
#include "app/game/game_manager.h"
#include "app/screens/sub_selection_screen.h"
#include "tests/games/game_player.h"
#include "tests/soak/broken_install.h"
#include "tests/soak/soak_app.h"
#include "tests/support/demo_data.h"
#include "tests/support/temp_dir.h"

namespace soaktest {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using rt::testing::demoInstall;

bool haveDemoData() {
    return fs::exists(demoInstall() / "Brimwick_Data/JSON/PathData.json");
}

// A file that cannot be opened gives an empty string. The non-throwing json::parse calls below
// turn that into a discarded value, so an absent record shows as a failed comparison and not as an
// exception.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Writes the text as it is, so a broken record can be planted as well as a sound one. The stream
// is a temporary that closes at the end of its statement, so the bytes are out before an app opens
// the file.
void writeRecord(const fs::path& storage, const std::string& text) {
    fs::create_directories(storage);
    std::ofstream(storage / (std::string(ProgressRecord::kRecord) + ".json"), std::ios::binary) << text;
}

// Runs `body` in a forked child (set up by `limits` first) and hands back what it printed and how it
// ended. The child leaves by _exit: nothing of the test's own state is torn down twice.
struct ChildEnd {
    // What the body returned, or "threw: " and the message if an exception ended it. It stays
    // empty when the child is killed before it writes.
    std::string text;
    // The raw waitpid status, to be taken apart with WIFEXITED, WIFSIGNALED and the like; -1 when
    // the pipe, the fork or the wait failed.
    int status = 0;
};

ChildEnd inChild(const std::function<void()>& limits, const std::function<std::string()>& body) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {"pipe failed", -1};
    // Output still in stdio buffers would be copied into the child with the rest of its memory and
    // could then come out twice.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        int code = 0;
        std::string text;
        try {
            // Set after the fork, so the limits bind the child alone and the parent keeps its own.
            limits();
            text = body();
        } catch (const std::exception& e) {
            text = std::string("threw: ") + e.what();
            code = 2;
        }
        // write may take just part of a long text, so each round goes on where the last one
        // stopped. A file size limit set above does not apply to a pipe, so the text still gets
        // through.
        for (std::size_t done = 0; done < text.size();) {
            const ssize_t n = ::write(pipeFds[1], text.data() + done, text.size() - done);
            if (n <= 0) break;
            done += std::size_t(n);
        }
        ::_exit(code);
    }
    ::close(pipeFds[1]);
    // The pipe is read to its end before the wait: a child with more text than the pipe holds
    // would block in write, and waitpid would then never return. The end is seen once no write end
    // is open, which is why the parent has closed its own copy.
    ChildEnd end;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        end.text.append(buffer, std::size_t(n));
    ::close(pipeFds[0]);
    if (pid < 0 || ::waitpid(pid, &end.status, 0) != pid) end.status = -1;
    return end;
}

// The progress record on the first set's path: the character on star 1, the path open to star 2.
const json kOldRecord = {{"Set_1", {{"CharacterIsAt", 1}, {"PathProgress", 2}, {"CurrentPoint", 1}}}};

TEST(ProgressRecordTest, AKillBetweenTheWriteAndTheRenameLeavesTheOldRecordForTheNextRun) {
    if (!haveDemoData()) GTEST_SKIP() << "no demo data in " << demoInstall();
    rt::testing::TempDir storage;
    writeRecord(storage.path(), kOldRecord.dump());

    // The child walks the character to star 2; the save of that step is killed before its rename.
    const ChildEnd end =
        inChild([] {},
                [&]() -> std::string {
                    SoakApp app(demoInstall(), storage.path());
                    if (!app.skipIntro() || !app.toSelection() || !app.openSet("Set_1") ||
                        !app.until([&] { return app.still() && app.reachable("star_2"); }, 10'000))
                        return "the path did not come";
                    // The hook runs when the temporary has been written but has not yet replaced
                    // the record, which is the moment under test. The name check lets the
                    // temporaries of other files pass without a kill.
                    app.runtime.store.setBeforeRename([](const fs::path& temp) {
                        if (temp.filename() == std::string(".") + ProgressRecord::kRecord + ".json.tmp")
                            ::raise(SIGKILL);
                        return true;
                    });
                    app.driver.tap("star_2");
                    app.until([&] { return Helper::currentScreen == "GameScreen"; }, 30'000);
                    // Reached if no save of the record came before the screen changed or the wait
                    // ran out; the parent then prints this text in its failure message.
                    return "the step to star 2 was never saved";
                });
    ASSERT_TRUE(WIFSIGNALED(end.status) && WTERMSIG(end.status) == SIGKILL)
        << "the child was not killed at the rename (status " << end.status << "): " << end.text;

    // The record is the old one, whole; the temporary holds the new one, whole too.
    const fs::path record = storage.path() / "Brimwick.json";
    EXPECT_EQ(json::parse(readFile(record), nullptr, false), kOldRecord) << readFile(record);
    const fs::path temp = storage.path() / ".Brimwick.json.tmp";
    ASSERT_TRUE(fs::exists(temp));
    const json interrupted = json::parse(readFile(temp), nullptr, false);
    // operator[] on a discarded value would throw, so the type is asserted first. A whole object
    // with the new star also proves that the kill fell after the write and not before it.
    ASSERT_TRUE(interrupted.is_object()) << readFile(temp);
    EXPECT_EQ(interrupted["Set_1"]["CharacterIsAt"], 2);

    // The next run reads the old record back, stands the character on star 1 and saves on over the
    // temporary left behind.
    SoakApp app(demoInstall(), storage.path());
    EXPECT_EQ(app.record(), kOldRecord);
    ASSERT_TRUE(app.skipIntro() && app.toSelection() && app.openSet("Set_1"));
    EXPECT_EQ(app.ctx().subSelectionScreen().characterIsAt(), 1);
    ASSERT_TRUE(app.until([&] { return app.still() && app.reachable("star_2"); }, 10'000));
    ASSERT_TRUE(app.driver.tap("star_2"));
    ASSERT_TRUE(app.settledOn("GameScreen"));
    EXPECT_EQ(app.progress("Set_1"), (SoakApp::Progress{2, 2, 1}));
    // The leftover must not block the next save, and a save that went through leaves no temporary
    // of its own.
    EXPECT_FALSE(fs::exists(temp));
    for (const auto& line : app.runtime.log.lines())
        EXPECT_EQ(line.find("Store:"), std::string::npos) << line;
}

// A set nobody has played. The Full case plants it and later expects it back unchanged.
const json kFreshSet = {{"Set_1", {{"CharacterIsAt", 0}, {"PathProgress", 0}, {"CurrentPoint", 1}}}};

enum class StorageFault { Unwritable, Full, NotJson };

// These names also become test name suffixes, where gtest takes letters, digits and underscores
// but no spaces.
const char* storageFaultName(StorageFault f) {
    switch (f) {
        case StorageFault::Unwritable:
            return "Unwritable";
        case StorageFault::Full:
            return "Full";
        case StorageFault::NotJson:
            return "NotJson";
    }
    return "";
}

// From launch to the first game of the first set, played to its end and on to the next entry, then a
// save asked for directly, and home: what the child saw and what the store said.
json playOnStorage(const fs::path& storage) {
    // Findings are recorded here and not checked with gtest macros, because a failed expectation
    // inside a forked child would not reach the parent's results.
    json seen;
    SoakApp app(demoInstall(), storage);
    // The chain stops at the first step that fails, but the code below still runs and records its
    // own results.
    seen["path"] = app.skipIntro() && app.toSelection() && app.openSet("Set_1") &&
                   app.until([&] { return app.reachable("star_0"); }, 10'000) && app.driver.tap("star_0") &&
                   app.settledOn("GameScreen");
    auto* game = app.ctx().gameManager().currentGame();
    auto testApp = app.app();
    seen["gameOver"] = game && gametest::hasPlayer(*game) && gametest::playToGameOver(testApp).gameOver;
    // The automatic advance opens the next entry.
    seen["next"] =
        app.until([&] { return app.ctx().runningEntry.index == 1; }, 60'000) && app.settledOn("GameScreen");
    // The store's own answer is kept, to be held against what really happened; the 7 is looked for
    // in the record when saves work.
    seen["saveReported"] =
        ProgressRecord::write(app.ctx().rt.store, "Set_1", ProgressRecord::kCurrentPoint, 7);
    seen["savesFailing"] = app.runtime.store.savesFailing();
    seen["home"] = backHome(app);
    seen["quit"] = app.runtime.quitRequested();
    // Copied after the trip home, so messages from any earlier step count towards the totals
    // checked later.
    seen["log"] = app.runtime.log.lines();
    seen["record"] = app.record().value_or(json());
    return seen;
}

void PrintTo(StorageFault f, std::ostream* out) {
    *out << storageFaultName(f);
}

class StorageFaultTest : public ::testing::TestWithParam<StorageFault> {};

TEST_P(StorageFaultTest, TheGamePlaysOnSaysSoOnceAndNeverCallsAFailedSaveDone) {
    if (!haveDemoData()) GTEST_SKIP() << "no demo data in " << demoInstall();
    const StorageFault fault = GetParam();
    rt::testing::TempDir folders;
    fs::path storage = folders.path() / "storage";
    json seen;
    if (fault == StorageFault::Unwritable) {
        // A folder under a file can never be made, even by root.
        std::ofstream(folders.path() / "blocker") << "a file where the folder should be";
        storage = folders.path() / "blocker" / "storage";
        seen = playOnStorage(storage);
    } else if (fault == StorageFault::Full) {
        // A record already there; past it the disk takes no more than a few bytes per file.
        writeRecord(storage, kFreshSet.dump());
        // The record is planted before the fork, while the parent can still write freely. A
        // lowered hard limit cannot be raised again by an ordinary process, hence the child.
        const ChildEnd end = inChild(
            [] {
                ::signal(SIGXFSZ, SIG_IGN);
                // Both the soft and the hard limit are 16 bytes, less than the planted record, so
                // no new copy of it fits. With SIGXFSZ ignored, a write past the limit fails with
                // an error instead of ending the process.
                rlimit limit{16, 16};
                if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("setrlimit failed");
            },
            [&] { return playOnStorage(storage).dump(); });
        ASSERT_TRUE(WIFEXITED(end.status) && WEXITSTATUS(end.status) == 0)
            << "the child did not end well (status " << end.status << "): " << end.text;
        seen = json::parse(end.text, nullptr, false);
        ASSERT_TRUE(seen.is_object()) << end.text;
    } else {
        // An object cut off after its first field. The same text is expected in the copy set
        // aside, so the two strings must change together.
        writeRecord(storage, "{\"Set_1\": {\"CharacterIsAt\": 0,");
        seen = playOnStorage(storage);
    }
    std::string logged;
    // Both counts rest on the wording of the log, so a reworded message has to be changed here
    // too.
    int notSaved = 0, unreadable = 0;
    for (const auto& line : seen["log"]) {
        const std::string text = line.get<std::string>();
        logged += "\n  " + text;
        if (text.find("not saved") != std::string::npos) ++notSaved;
        if (text.find("unreadable") != std::string::npos) ++unreadable;
        if (text.starts_with("Store:")) std::printf("%s: %s\n", storageFaultName(fault), text.c_str());
        EXPECT_EQ(text.find("Uncaught"), std::string::npos) << text;
    }
    // Placed after the loop so that each failure below carries the complete log.
    SCOPED_TRACE(std::string(storageFaultName(fault)) + "; the log:" + logged);

    EXPECT_TRUE(seen["path"]) << "the path's first game did not open";
    EXPECT_TRUE(seen["gameOver"]) << "the first game was not played to its end";
    EXPECT_TRUE(seen["next"]) << "the next entry did not open";
    EXPECT_TRUE(seen["home"]) << "the child cannot go home";
    EXPECT_FALSE(seen["quit"]);
    if (fault == StorageFault::NotJson) {
        // Read once, kept aside, and the set starts afresh with saves that work.
        EXPECT_EQ(unreadable, 1);
        EXPECT_EQ(notSaved, 0);
        EXPECT_TRUE(seen["saveReported"]);
        EXPECT_FALSE(seen["savesFailing"]);
        EXPECT_EQ(seen["record"]["Set_1"]["CurrentPoint"], 7);
        EXPECT_EQ(readFile(storage / "Brimwick.json.unreadable"), "{\"Set_1\": {\"CharacterIsAt\": 0,");
    } else {
        // One line has to stand for however many saves failed during the run.
        EXPECT_EQ(notSaved, 1) << "said not once";
        EXPECT_FALSE(seen["saveReported"]) << "a failed save was reported done";
        EXPECT_TRUE(seen["savesFailing"]);
    }
    if (fault == StorageFault::Full) {
        EXPECT_EQ(seen["record"], kFreshSet);
        EXPECT_EQ(json::parse(readFile(storage / "Brimwick.json"), nullptr, false), kFreshSet);
        // Unlike the killed process above, this one lives on after its failed write and has to
        // clear the temporary away.
        EXPECT_FALSE(fs::exists(storage / ".Brimwick.json.tmp"));
    }
    if (fault == StorageFault::Unwritable) {
        // The file standing in the way must be neither overwritten nor replaced by a folder.
        EXPECT_EQ(readFile(folders.path() / "blocker"), "a file where the folder should be");
    }
}

INSTANTIATE_TEST_SUITE_P(Storage, StorageFaultTest,
                         ::testing::Values(StorageFault::Unwritable, StorageFault::Full,
                                           StorageFault::NotJson),
                         [](const ::testing::TestParamInfo<StorageFault>& info) {
                             return storageFaultName(info.param);
                         });

}  // namespace
}  // namespace soaktest
