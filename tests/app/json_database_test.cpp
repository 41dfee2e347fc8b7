/*
 * Feeds JsonDatabase path files, whole and broken, and checks its lookups. A lookup takes the set
 * from the static AppData::CurrentSet and an index that counts from 0, so the tests set the first
 * before they ask. The data arrives a frame after the database is first asked for, hence the
 * order: write the file, get the database, run a frame. Where there is no fitting value, a lookup
 * gives an empty one or 0.
 */
#include <gtest/gtest.h>

#include "app/core/app_data.h"
#include "app/data/json_database.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

using nlohmann::json;

json entry(const std::string& game, const std::string& swf, json words, const std::string& alphabet,
           const std::string& transition, const std::string& instruction, const std::string& type) {
    // nlohmann turns a braced list into an object when each item is a pair that begins with a
    // text, and otherwise into an array, so words stays a list.
    return {{"GameName", game},
            {"SWFName", swf},
            {"Words", words},
            {"Alphabet", alphabet},
            {"Transition", transition},
            {"Transition Sound", ""},
            {"Instruction Sound", instruction},
            {"Type", type}};
}

json pathData() {
    json data;
    data["Set_1"] = json::array(
        {entry("Missing_CaterpillarAndEggs", "Missing_Caterpillar.bwb", {"cat", "cot", "cut"}, "c",
               "Fox_Transition", "Drag the letter you hear at the beginning of word.mp3", "begin"),
         entry("Missing_BottlesAndFlowersAndPineapples", "Missing_FoxFlowers.bwb", {"cap", "cab", "cub"}, "c",
               "Bear_Transition", "Drag the letter you hear at the beginning of word.mp3", "begin"),
         entry("Spell_BearcarAndPanda,Spell_Rocket", "Spell_Bearcar.bwb", {"sun"}, "s", "Cat_Transition",
               "Spell the word you hear.mp3", "spell")});
    data["Set_2"] = json::array({entry("Rhyming_Cat", "Rhyming_Cat.bwb", {"cat-mat", "dog-log"}, "_at ,_og",
                                       "Dog_Transition", "Tap the word that rhymes.mp3", "rhyming_words")});
    return data;
}

struct JsonDatabaseTest : AppFixture {
    JsonDatabase& load(const std::string& text) {
        writeFile(JsonDatabase::kFile, text);
        auto& db = ctx.jsonDatabase();
        frames(1);
        return db;
    }
};

TEST_F(JsonDatabaseTest, LooksUpTheCurrentSetsEntriesAsTheFileHoldsThem) {
    auto& db = load(pathData().dump());
    ASSERT_TRUE(db.loaded());
    AppData::CurrentSet = "Set_1";
    EXPECT_EQ(db.getWords(1), (std::vector<std::string>{"cap", "cab", "cub"}));
    EXPECT_EQ(db.getTransition(1), "Bear_Transition");
    EXPECT_EQ(db.getSWFName(1), "Missing_FoxFlowers.bwb");
    EXPECT_EQ(db.getAlphabet(1), "c");
    EXPECT_EQ(db.getGameType(1), "begin");
    EXPECT_EQ(db.getInstructionSound(1), "Drag the letter you hear at the beginning of word.mp3");
    // The comma stays in the name: the database hands the text on whole and leaves any splitting
    // to its callers.
    EXPECT_EQ(db.getGameName(2), "Spell_BearcarAndPanda,Spell_Rocket");
    EXPECT_EQ(db.getSetLength(), 3);

    AppData::CurrentSet = "Set_2";
    EXPECT_EQ(db.getSetLength(), 1);
    EXPECT_EQ(db.getGameName(0), "Rhyming_Cat");
    EXPECT_EQ(db.getWords(0), (std::vector<std::string>{"cat-mat", "dog-log"}));
    EXPECT_EQ(db.getAlphabet(0), "_at ,_og");
}

TEST_F(JsonDatabaseTest, ReportsTheSetsInOrderAndStopsAtTheFirstMissingKey) {
    auto data = pathData();
    // Set_3 is left out, so the report counts 3 + 1 = 4 games and ends there. Set_4 is still held,
    // though, and the lookup below finds it.
    data["Set_4"] = json::array({data["Set_2"][0]});
    load(data.dump());
    EXPECT_TRUE(logged("Set_1:3"));
    EXPECT_TRUE(logged("Set_2:1"));
    EXPECT_TRUE(logged("Total games:4"));
    EXPECT_FALSE(logged("Set_4"));
    AppData::CurrentSet = "Set_4";
    EXPECT_EQ(ctx.jsonDatabase().getGameName(0), "Rhyming_Cat");
}

TEST_F(JsonDatabaseTest, TheFileArrivesOnALaterTick) {
    writeFile(JsonDatabase::kFile, pathData().dump());
    auto& db = ctx.jsonDatabase();
    AppData::CurrentSet = "Set_1";
    // Before the frame a lookup does not wait for the file: it returns an empty text and logs why.
    EXPECT_FALSE(db.loaded());
    EXPECT_EQ(db.getGameName(0), "");
    EXPECT_TRUE(logged("no data loaded"));
    frames(1);
    EXPECT_EQ(db.getGameName(0), "Missing_CaterpillarAndEggs");
}

struct BadFileCase {
    const char* what;
    const char* text;  // nullptr: no file
};

// Names the case when a test of it fails.
void PrintTo(const BadFileCase& c, std::ostream* os) {
    *os << c.what;
}

// WithParamInterface is used because TestWithParam would bring in a second ::testing::Test beside
// the fixture's.
class BadPathDataTest : public JsonDatabaseTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadPathDataTest, IsLoggedAndEveryLookupFailsSafely) {
    if (GetParam().text) writeFile(JsonDatabase::kFile, GetParam().text);
    auto& db = ctx.jsonDatabase();
    frames(1);
    EXPECT_FALSE(db.loaded());
    EXPECT_TRUE(logged("PathData not loaded"));
    AppData::CurrentSet = "Set_1";
    EXPECT_EQ(db.getSetLength(), 0);
    EXPECT_TRUE(db.getWords(0).empty());
    EXPECT_EQ(db.getTransition(0), "");
}

// [1, 2] parses well, so it is refused for its shape: the top level must be an object of sets.
INSTANTIATE_TEST_SUITE_P(Files, BadPathDataTest,
                         ::testing::Values(BadFileCase{"missing", nullptr},
                                           BadFileCase{"not JSON", "{\"Set_1\": ["},
                                           BadFileCase{"an array", "[1, 2]"}, BadFileCase{"empty", ""}));

TEST_F(JsonDatabaseTest, LookupsOutsideTheDataYieldEmptyValuesAndALogLine) {
    auto data = pathData();
    // Each field given here has a wrong type, and one number among the words spoils the whole
    // list: getWords gives nothing, not just "a". The second item is no object at all.
    data["Set_3"] = json::array({{{"GameName", 7}, {"Words", {"a", 3}}, {"Type", nullptr}}, "not an entry"});
    auto& db = load(data.dump());
    struct Case {
        const char* set;
        int index;
        const char* log;
    };
    // Set_1 holds entries 0 to 2, so -1 and 3 lie just past either end.
    for (const Case& c :
         {Case{"Set_1", -1, "outside"}, Case{"Set_1", 3, "outside"}, Case{"Set_9", 0, "no set"},
          Case{"", 0, "no set"}, Case{"Set_3", 0, "not a text"}, Case{"Set_3", 1, "missing"}}) {
        AppData::CurrentSet = c.set;
        t.runtime.log.clear();
        EXPECT_EQ(db.getGameName(c.index), "") << c.set << " " << c.index;
        EXPECT_TRUE(logged(c.log)) << c.set << " " << c.index;
    }
    AppData::CurrentSet = "Set_3";
    EXPECT_TRUE(db.getWords(0).empty());
    EXPECT_TRUE(logged("not a list of texts"));
    EXPECT_EQ(db.getGameType(0), "");
    EXPECT_EQ(db.getSWFName(0), "");
    // The length counts list items without judging them, so both bad entries are in it.
    EXPECT_EQ(db.getSetLength(), 2);
}

}  // namespace
}  // namespace apptest
