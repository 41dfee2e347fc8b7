/*
 * Exercises KeyValueStore on a real temporary folder, checking files and log lines as well as
 * returned values. A typical test saves or plants a record, calls the store, then reads back
 * through a second store on the same folder, so the answer has to come from disk. Failures are
 * provoked by planted files and folders, unsavable values and a hook that runs just before the
 * rename. Log counts are exact, so tests clear the log before the step they measure.
 */
#include "runtime/storage/store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "runtime/storage/files.h"
#include "temp_dir.h"

namespace rt {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using ::testing::HasSubstr;

// GoogleTest builds a new fixture for each test, so records and log lines do not carry over.
// Member order matters: dir is computed from tmp, and store is constructed from dir and log, so
// those three must come first.
class StoreTest : public ::testing::Test {
  protected:
    TempDir tmp;
    // Deliberately missing until the first save, as on a fresh install.
    fs::path dir = tmp.path() / "data" / "storage";
    Log log;
    KeyValueStore store{dir, log};

    // A new store on the same folder, as after the app restarts.
    KeyValueStore restarted() { return KeyValueStore(dir, log); }
    // Lets tests plant or inspect a record without going through the store; Brimwick maps to
    // Brimwick.json in dir.
    fs::path recordFile(const std::string& name) const { return dir / (name + ".json"); }
};

TEST_F(StoreTest, RecordsSurviveARestartUnchanged) {
    // The samples put an object, a bare boolean, a bare string and arrays at the top level. The
    // largest unsigned 64-bit integer is among the numbers because it would be rounded if it
    // passed through a double.
    const std::map<std::string, json> records = {
        {"Brimwick", json::parse(R"({"set1": {"stars": 3, "done": true, "words": ["cat", "hat"]},
                                    "set2": {"stars": 0, "done": false, "words": []}})")},
        {"appMusic", json::parse(R"({"turnOn": true})")},
        {"RatingsDone", true},
        {"DynamicMoreApps", json::parse(R"([{"title": "Ünïcödé ✓", "url": null}])")},
        // Exact round trip of the number forms a naive text format loses.
        {"numbers", json::parse(R"([0.1, 0.30000000000000004, 1e300, 5e-324, -9223372036854775808,
                                   18446744073709551615])")},
        {"that's awesome! Zembra", "names may hold spaces, quotes and bangs"},
    };
    for (const auto& [name, value] : records) ASSERT_TRUE(store.set(name, value)) << name;

    auto fresh = restarted();
    std::set<std::string> expectedFiles;
    for (const auto& [name, value] : records) {
        EXPECT_EQ(fresh.get(name), value) << name;
        expectedFiles.insert(name + ".json");
    }
    EXPECT_EQ(listTree(dir), expectedFiles);  // no temporaries left behind
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(StoreTest, SetReplacesTheWholeRecord) {
    ASSERT_TRUE(store.set("Brimwick", json::parse(R"({"set1": {"stars": 3}, "set2": {"stars": 1}})")));
    ASSERT_TRUE(store.set("Brimwick", json::parse(R"({"set1": {"stars": 2}})")));
    EXPECT_EQ(restarted().get("Brimwick"), json::parse(R"({"set1": {"stars": 2}})"));
}

TEST_F(StoreTest, AbsentRecordIsSilentAndTouchesNothing) {
    EXPECT_EQ(store.get("Brimwick"), std::nullopt);
    // Removing a record that does not exist counts as success, since the wanted state already
    // holds.
    EXPECT_TRUE(store.remove("Brimwick"));
    EXPECT_FALSE(fs::exists(dir));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(StoreTest, RemoveDeletesOnlyThatRecord) {
    ASSERT_TRUE(store.set("RatingsDone", true));
    ASSERT_TRUE(store.set("appMusic", json::parse(R"({"turnOn": false})")));
    EXPECT_TRUE(store.remove("RatingsDone"));
    auto fresh = restarted();
    EXPECT_EQ(fresh.get("RatingsDone"), std::nullopt);
    EXPECT_EQ(fresh.get("appMusic"), json::parse(R"({"turnOn": false})"));
    EXPECT_EQ(listTree(dir), std::set<std::string>{"appMusic.json"});
}

TEST_F(StoreTest, RemoveOfAFolderInTheRecordsPlaceFailsLogged) {
    // This folder is empty, and std::filesystem::remove deletes empty folders, so the store has to
    // tell a folder from a record file. The last check confirms the folder is still there.
    fs::create_directories(recordFile("Brimwick"));
    EXPECT_FALSE(store.remove("Brimwick"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_THAT(log.lines()[0], HasSubstr("Store: record Brimwick not removed"));
    EXPECT_TRUE(fs::is_directory(recordFile("Brimwick")));
}

TEST_F(StoreTest, FailureBetweenWriteAndRenameKeepsTheOldRecordWhole) {
    const json old = json::parse(R"({"turnOn": true})");
    const json next = json::parse(R"({"turnOn": false, "volume": 0.5})");
    // Runs the same interruption over an existing record and then with none, where the failure
    // must leave no record and no files.
    for (bool hadRecord : {true, false}) {
        SCOPED_TRACE(hadRecord ? "replacing a record" : "first save");
        // The first pass ends with a saved record, so the folder is cleared to make the second
        // pass a true first save.
        fs::remove_all(dir);
        const std::optional<json> before = hadRecord ? std::optional<json>(old) : std::nullopt;
        if (hadRecord) {
            ASSERT_TRUE(store.set("appMusic", old));
        }
        log.clear();

        bool hookRan = false;
        // The hook gets the path of the written temporary, and returning false abandons the save
        // before the rename. hookRan shows that the checks inside were not skipped.
        store.setBeforeRename([&](const fs::path& temp) {
            hookRan = true;
            // By now the new content is complete on disk, next to the record, which is not yet touched.
            EXPECT_EQ(temp.parent_path(), dir);
            // Parsing with exceptions off turns incomplete content into a discarded value, so a
            // bad file shows up as a failed comparison instead of an exception thrown through the
            // store.
            EXPECT_EQ(json::parse(readFile(temp), nullptr, false), next);
            EXPECT_EQ(restarted().get("appMusic"), before);
            return false;
        });
        EXPECT_FALSE(store.set("appMusic", next));
        EXPECT_TRUE(hookRan);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_THAT(log.lines()[0], HasSubstr("Store: record appMusic not saved"));
        EXPECT_EQ(restarted().get("appMusic"), before);
        EXPECT_EQ(listTree(dir),
                  hadRecord ? std::set<std::string>{"appMusic.json"} : std::set<std::string>{});

        // The failed attempt leaves nothing in the way of the next one.
        store.setBeforeRename(nullptr);
        EXPECT_TRUE(store.set("appMusic", next));
        EXPECT_EQ(restarted().get("appMusic"), next);
    }
}

TEST_F(StoreTest, TemporaryLeftByACrashDoesNotLeakIntoTheNextSave) {
    fs::path temp;
    // This aborted save serves to learn the temporary's path. The store deletes its temporary
    // after a refused rename, so the test writes the file again to imitate a crash.
    store.setBeforeRename([&](const fs::path& t) {
        temp = t;
        return false;
    });
    ASSERT_FALSE(store.set("appMusic", json::parse(R"({"turnOn": true})")));
    // A crash mid-save leaves the temporary behind, here longer than what the next save writes.
    writeFile(temp, R"({"turnOn": true, "volume": 0.75, "padding": "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"})");

    store.setBeforeRename(nullptr);
    ASSERT_TRUE(store.set("appMusic", json::parse(R"({"turnOn": false})")));
    EXPECT_EQ(restarted().get("appMusic"), json::parse(R"({"turnOn": false})"));
    EXPECT_EQ(listTree(dir), std::set<std::string>{"appMusic.json"});
}

TEST_F(StoreTest, UnreadableRecordsReadAsAbsentWithOneLogLine) {
    // badContent also selects the expected outcome: true means the file is moved aside and the
    // next set succeeds, false means the folder stays and set fails with one log line.
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        bool badContent;  // kept aside, so the next set can write a fresh record beside the old bytes
    };
    auto bytes = [](std::string content) { return [content](const fs::path& p) { writeFile(p, content); }; };
    const std::string deepArrays = std::string(200000, '[') + std::string(200000, ']');
    // Nests 50000 objects around the number 1; three levels would read {"a":{"a":{"a":1}}}. The
    // case below wraps them once more under Set_2.
    std::string deepObjects;
    for (int i = 0; i < 50000; ++i) deepObjects += "{\"a\":";
    deepObjects += "1" + std::string(50000, '}');
    const std::vector<Case> cases = {
        {"garbage", bytes(std::string("\0\xff\xfe garbage", 12)), true},
        {"truncated JSON", bytes(R"({"set1": {"stars": 3, "wor)"), true},
        {"empty file", bytes(""), true},
        {"two documents", bytes("{} {}"), true},
        {"string that is not UTF-8", bytes("\"\xff\xfe\""), true},
        // Valid JSON, so only the size cap can turn it away.
        {"over the size cap", bytes("[" + std::string(KeyValueStore::kMaxRecordBytes, ' ') + "]"), true},
        // Valid JSON too: only the depth limit keeps the parser and later copies off the stack's end.
        {"arrays nested far too deep", bytes(deepArrays), true},
        {"objects nested far too deep under a set", bytes(R"({"Set_2": )" + deepObjects + "}"), true},
        {"a folder with the record's name", [](const fs::path& p) { fs::create_directories(p); }, false},
    };
    const json value = json::parse(R"({"set1": {"stars": 1}})");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        c.make(recordFile("Brimwick"));
        // The bytes must be captured before get, because get moves an unreadable file aside. The
        // folder case has no bytes to compare.
        const std::string original = c.badContent ? *Files::readAll(recordFile("Brimwick"), 1 << 30) : "";
        log.clear();

        EXPECT_EQ(store.get("Brimwick"), std::nullopt);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_THAT(log.lines()[0], HasSubstr("Store: record Brimwick unreadable: "));

        log.clear();
        // Reading moved the bad file away, so set finds the name free and logs nothing. A folder
        // still occupies the name, so there set fails and adds one line.
        EXPECT_EQ(store.set("Brimwick", value), c.badContent);
        EXPECT_EQ(log.lines().size(), c.badContent ? 0u : 1u);
        if (c.badContent) {
            EXPECT_EQ(restarted().get("Brimwick"), value);
            // The extra parentheses keep the comma inside the braces from splitting the macro's
            // arguments.
            EXPECT_EQ(listTree(dir), (std::set<std::string>{"Brimwick.json", "Brimwick.json.unreadable"}));
            EXPECT_EQ(Files::readAll(dir / "Brimwick.json.unreadable", 1 << 30), original);
        } else {
            EXPECT_EQ(listTree(dir), std::set<std::string>{"Brimwick.json"});  // and no temporary
        }
    }
}

TEST_F(StoreTest, EveryRecordSetAsideIsKeptUpToTheLastCopy) {
    // Each round plants a bad file and lets get move it aside, which frees the name for the next
    // round. The first copy takes the bare suffix, the second ends in -2, and so on up to
    // kMaxAsideCopies. The two extra rounds both land on that last name, so it ends up holding the
    // text numbered kMaxAsideCopies + 2.
    for (int k = 1; k <= KeyValueStore::kMaxAsideCopies + 2; ++k) {
        writeFile(recordFile("Brimwick"), "bad " + std::to_string(k));
        EXPECT_EQ(store.get("Brimwick"), std::nullopt);
    }
    EXPECT_EQ(Files::readAll(dir / "Brimwick.json.unreadable", 100), "bad 1");
    EXPECT_EQ(Files::readAll(dir / "Brimwick.json.unreadable-2", 100), "bad 2");
    // Past the last name the newest copy takes the last place.
    EXPECT_EQ(Files::readAll(
                  dir / ("Brimwick.json.unreadable-" + std::to_string(KeyValueStore::kMaxAsideCopies)), 100),
              "bad " + std::to_string(KeyValueStore::kMaxAsideCopies + 2));
    EXPECT_FALSE(fs::exists(recordFile("Brimwick")));
}

TEST_F(StoreTest, RecordOfTheWrongShapeIsSetAsideNotLost) {
    ASSERT_TRUE(store.set("Brimwick", json::array({1, 2})));
    log.clear();
    EXPECT_TRUE(store.setAside("Brimwick", "not an object"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_THAT(
        log.lines()[0],
        HasSubstr("Store: record Brimwick set aside: not an object; kept as Brimwick.json.unreadable"));
    EXPECT_EQ(store.get("Brimwick"), std::nullopt);
    EXPECT_EQ(json::parse(*Files::readAll(dir / "Brimwick.json.unreadable", 100)), json::array({1, 2}));
    EXPECT_FALSE(store.setAside("Brimwick", "again"));  // nothing left to move
}

TEST_F(StoreTest, RefusesNamesThatAreNotOneVisibleComponent) {
    // Files a naive join of the name would reach: inside a sub-folder, above the storage folder, at an
    // absolute path, a dot file. Each holds valid JSON so that reading it would also go unnoticed.
    const std::string absolute = (tmp.path() / "abs").string();
    // These are the paths that a/b, ../x, the absolute name and .hidden would reach once .json is
    // appended. Joining an absolute path with the filesystem / operator discards the left side, so
    // that name would leave the storage folder.
    for (const fs::path& victim : {dir / "a" / "b.json", tmp.path() / "data" / "x.json",
                                   fs::path(absolute + ".json"), dir / ".hidden.json"})
        writeFile(victim, "\"victim\"");
    // The listing holds names but not contents, so the test also reads two victims back at the end
    // to catch an overwrite in place.
    const auto treeBefore = listTree(tmp.path());

    const std::vector<std::string> names = {"",     ".",      "..",      "a/b", "../x",
                                            "a\\b", absolute, ".hidden", "a/",  std::string("a\0b", 3)};
    for (const auto& name : names) {
        SCOPED_TRACE("name \"" + name + "\"");
        log.clear();
        EXPECT_FALSE(store.set(name, "overwritten"));
        EXPECT_EQ(store.get(name), std::nullopt);
        EXPECT_FALSE(store.remove(name));
        // One line each for set, get and remove: a refused name is reported on every call, unlike
        // repeated disk failures.
        ASSERT_EQ(log.lines().size(), 3u);
        for (const auto& line : log.lines()) EXPECT_THAT(line, HasSubstr("Store: refused record name"));
    }
    EXPECT_EQ(listTree(tmp.path()), treeBefore);
    EXPECT_EQ(readFile(dir / "a" / "b.json"), "\"victim\"");
    EXPECT_EQ(readFile(absolute + ".json"), "\"victim\"");
}

TEST_F(StoreTest, StorageFolderThatCannotExistFailsCleanly) {
    const fs::path blocker = tmp.path() / "blocker";
    writeFile(blocker, "a file where the folder should be");
    // The first folder is itself a regular file and the second lies beneath one, so neither can be
    // created.
    for (const fs::path& folder : {blocker, blocker / "storage"}) {
        SCOPED_TRACE(folder.string());
        log.clear();
        KeyValueStore blocked(folder, log);
        EXPECT_FALSE(blocked.set("appMusic", json::parse(R"({"turnOn": true})")));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_THAT(log.lines()[0], HasSubstr("Store: record appMusic not saved"));
        // With no folder there can be no record, so get reports absence and remove reports
        // success, and neither adds to the line logged by set.
        EXPECT_EQ(blocked.get("appMusic"), std::nullopt);
        EXPECT_TRUE(blocked.remove("appMusic"));
        EXPECT_EQ(log.lines().size(), 1u);
    }
    EXPECT_EQ(readFile(blocker), "a file where the folder should be");
}

TEST_F(StoreTest, ADiskThatRefusesSavesIsLoggedOnceUntilASaveSucceeds) {
    const fs::path blocker = tmp.path() / "blocker";
    writeFile(blocker, "a file where the folder should be");
    KeyValueStore blocked(blocker / "storage", log);
    EXPECT_FALSE(blocked.savesFailing());
    // Four refusals across three names give one line, for the first name, so the suppression
    // belongs to the whole store and not to a record.
    for (const char* name : {"Brimwick", "appMusic", "Brimwick", "RatingsDone"})
        EXPECT_FALSE(blocked.set(name, json::object())) << name;
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_THAT(log.lines()[0], HasSubstr("Store: record Brimwick not saved"));
    EXPECT_TRUE(blocked.savesFailing());
    // A value that can never be saved is the caller's fault, not the disk's: said each time.
    EXPECT_FALSE(blocked.set("Brimwick", json{{"title", "\xff"}}));
    EXPECT_EQ(log.lines().size(), 2u);

    // Once the disk takes a save again, its next refusal is news.
    fs::remove(blocker);
    EXPECT_TRUE(blocked.set("Brimwick", json::object()));
    EXPECT_FALSE(blocked.savesFailing());
    // The successful save ended the failing state. Of the two refusals that follow, the first
    // therefore adds the third log line and the second stays silent.
    blocked.setBeforeRename([](const fs::path&) { return false; });
    EXPECT_FALSE(blocked.set("Brimwick", json{{"a", 1}}));
    EXPECT_FALSE(blocked.set("Brimwick", json{{"a", 2}}));
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_THAT(log.lines()[2], HasSubstr("Store: record Brimwick not saved: interrupted before rename"));
    EXPECT_EQ(KeyValueStore(blocker / "storage", log).get("Brimwick"), json::object());
}

TEST_F(StoreTest, ValuesThatCannotBeSavedLeaveTheOldRecord) {
    const std::vector<std::pair<const char*, json>> cases = {
        {"string that is not UTF-8", json{{"title", "\xff\xfe"}}},
        {"over the size cap", std::string(KeyValueStore::kMaxRecordBytes, 'x')},
    };
    const json old = json::parse(R"({"set1": {"stars": 3}})");
    ASSERT_TRUE(store.set("Brimwick", old));
    for (const auto& [what, bad] : cases) {
        SCOPED_TRACE(what);
        log.clear();
        EXPECT_FALSE(store.set("Brimwick", bad));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_THAT(log.lines()[0], HasSubstr("Store: record Brimwick not saved"));
        EXPECT_EQ(restarted().get("Brimwick"), old);
        EXPECT_EQ(listTree(dir), std::set<std::string>{"Brimwick.json"});
    }
}

// Checks that set and get agree on the limit. If get stopped one byte earlier, a record of exactly
// kMaxRecordBytes would save and then read as unreadable.
TEST_F(StoreTest, LargestSavableRecordReadsBack) {
    // Quotes and the trailing newline bring the file to exactly the cap: what set accepts, get must read.
    const json big = std::string(KeyValueStore::kMaxRecordBytes - 3, 'x');
    ASSERT_TRUE(store.set("DynamicMoreApps", big));
    EXPECT_EQ(fs::file_size(recordFile("DynamicMoreApps")), KeyValueStore::kMaxRecordBytes);
    EXPECT_EQ(restarted().get("DynamicMoreApps"), big);
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace rt
