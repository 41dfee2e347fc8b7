/*
 * Drives the path screen of a set with taps, keys and simulated time, then checks where the
 * character stands, which game opens and what the progress record holds. The record is the shared
 * state: a test that needs a given position stores it, and writes any changed path bundle, before
 * toPath() opens the screen, because the screen takes both in as it opens. The parameterized
 * suites settle when the character walks before a game opens and where the view is scrolled on
 * arrival. Other tests call ProgressRecord directly to check how bad values, refused saves and
 * reopening are handled, and the last one starts a second app over the same store folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/core/app_data.h"
#include "app/core/helper.h"
#include "app/data/json_database.h"
#include "app/data/progress_record.h"
#include "app/game/game_manager.h"
#include "app/screens/sub_selection_screen.h"
#include "app/screens/transitions.h"
#include "runtime/storage/files.h"
#include "tests/app/screens_fixture.h"

namespace apptest {
namespace {

using nlohmann::json;

// The helpers look their clip up again on each call, so they stay valid after the screen rebuilds
// its path, and they need the path to be loaded already.
struct PathScreenTest : ScreensFixture {
    SubSelectionScreen& path() { return ctx.subSelectionScreen(); }
    // Gives null when what it finds is not a Clip. The helpers below dereference the result
    // unchecked, so pass them names that pathBundle() has built.
    rt::ClipPtr child(const std::string& name) {
        return std::dynamic_pointer_cast<rt::Clip>(path().path()->getChildByName(name));
    }
    int frameOf(const std::string& name) { return child(name)->currentFrame(); }
    // The text sits two levels down, in the field "txt" of the clip "textBox", which is how
    // pathBundle() builds both stars and boards.
    std::string text(const std::string& name) {
        auto box = std::dynamic_pointer_cast<rt::Clip>(child(name)->getChildByName("textBox"));
        return std::dynamic_pointer_cast<rt::TextField>(box->getChildByName("txt"))->text();
    }
    int boxFrame(const std::string& name) {
        return std::dynamic_pointer_cast<rt::Clip>(child(name)->getChildByName("textBox"))->currentFrame();
    }
    double charX() { return path().character()->x(); }
    // The spot of star i: its x less half its width, its y less a quarter of its height.
    rt::Point spot(int i) {
        // A star at x 200, y 600 that measures 120 by 120 gives the spot (140, 570).
        auto s = child("star_" + std::to_string(i));
        return {s->x() - s->width() / 2, s->y() - s->height() / 4};
    }
    // The -1 keeps a leftover or initial index in runningEntry from passing for an opened game: a
    // test that expects entry 0 fails if nothing opened.
    int gameStarted() { return ctx.gameManager().hasOpened() ? ctx.runningEntry.index : -1; }
};

TEST_F(PathScreenTest, AFirstVisitCreatesTheRecordAndWalksInFromEntry0ToEntry1) {
    launch();
    tap("HomeScreenContainer/playBtn");
    ASSERT_TRUE(settle());
    // progress() gives a null value while the set has no record, so this pins down that visiting
    // the selection screen does not create one; opening the path does.
    ASSERT_EQ(progress("Set_1"), nullptr);
    tap("SelectionScreen_Container/Set_1");
    // Stops on the first frame that shows the screen. settle() would run at least 24 frames more,
    // and the character could have left entry_0 before its position is checked.
    ASSERT_TRUE(runUntil([&] { return path().shown(); }));
    EXPECT_EQ(progress("Set_1"), (json{{"CharacterIsAt", 0}, {"PathProgress", 0}, {"CurrentPoint", 1}}));
    auto entry0 = child("entry_0"), entry1 = child("entry_1");
    EXPECT_EQ(charX(), entry0->x());
    EXPECT_EQ(path().character()->y(), entry0->y());
    // Frame 2 marks the star the record puts the character at, here star 0 although the character
    // itself is still at entry_0. The other four show frame 3.
    EXPECT_EQ(frameOf("star_0"), 2);
    for (int i = 1; i < 5; ++i) EXPECT_EQ(frameOf("star_" + std::to_string(i)), 3) << i;
    EXPECT_EQ(frameOf("alphabetMc_0"), 3);
    // The walk is still between the two entries after 400 ms and over by 850 ms. The last
    // comparison is exact, so the walk has to end on entry_1's x itself and not merely near it.
    ms(400);
    EXPECT_GT(charX(), entry0->x());
    EXPECT_LT(charX(), entry1->x());
    ms(450);
    EXPECT_EQ(charX(), entry1->x());
    EXPECT_EQ(path().scroller()->scrollX(), 0);
}

TEST_F(PathScreenTest, StarsAndBoardsShowTheEntriesTypeAndLetters) {
    toPath();
    // Entry 0 is a rhyming game on "at", entry 2 a sight-word game on "the", the others letter games.
    EXPECT_EQ(boxFrame("star_0"), 3);
    EXPECT_EQ(boxFrame("star_1"), 1);
    EXPECT_EQ(boxFrame("star_2"), 2);
    // pathBundle() fills the field with "?", so a blank here proves that the screen wrote to it.
    EXPECT_EQ(text("star_1"), " ");
    // The entry holds "at" in lower case; the board shows it in capitals.
    EXPECT_EQ(text("alphabetMc_0"), "AT");  // board 0 shows its letters whatever the type
    EXPECT_EQ(boxFrame("alphabetMc_2"), 2);
    // Entry 2 carries the letters "the", which must not appear on its board.
    EXPECT_EQ(text("alphabetMc_2"), "?");
    for (const char* hidden : {"lockBtn", "words", "gameType"})
        EXPECT_FALSE(child("star_3")->getChildByName(hidden)->visible()) << hidden;
}

TEST_F(PathScreenTest, Star0AfterTheEntryWalkIsWalkedToThenItsGameOpens) {
    toPath();
    // Outlasts the entry walk, which is over within 850 ms, so the tap finds the character at rest
    // on entry_1.
    ms(1000);
    ASSERT_TRUE(tap("star_0"));
    // running() turns true with the tap, while pending() follows only once the walk is done and
    // the change is really asked for. The checks below rely on that difference.
    EXPECT_TRUE(ctx.screenChange.running());
    // The button is taken off the display list, not just made deaf to taps.
    EXPECT_EQ(path().backButton()->parent(), nullptr);
    EXPECT_EQ(frameOf("alphabetMc_0"), 1);
    // The back key is ignored from the tap on; other stars take no taps.
    t.driver.back();
    tap("star_3");
    // At 500 ms the character is in its walking frame, at 900 ms it stands on the star with no
    // change asked for yet, and by 1900 ms the change is pending.
    ms(500);
    EXPECT_EQ(path().character()->currentFrame(), 2);
    ms(400);
    EXPECT_NEAR(charX(), spot(0).x, 1e-9);
    EXPECT_FALSE(ctx.screenChange.pending());
    ms(1000);
    EXPECT_TRUE(ctx.screenChange.pending());
    ASSERT_TRUE(settle());
    EXPECT_EQ(Helper::currentScreen, "GameScreen");
    EXPECT_EQ(gameStarted(), 0);
    // The character was already recorded at 0, so opening entry 0 leaves the record as the first
    // visit made it.
    EXPECT_EQ(progress("Set_1"), (json{{"CharacterIsAt", 0}, {"PathProgress", 0}, {"CurrentPoint", 1}}));
    EXPECT_EQ(clicks("Pop Click 2.mp3"), 2);  // play, then the star
    // This is the click that leaving by the back key plays, so a count of zero shows that the
    // ignored key made no sound either.
    EXPECT_EQ(clicks("Catch click-full.mp3"), 0);
}

// A negative characterIsAt stands for a first visit with no stored record. "walks" tells whether
// the character moves before the change is asked for, and "opens" is the index of the entry whose
// game must start.
struct WalkCase {
    const char* what;
    int characterIsAt, pathProgress;
    const char* tapped;
    bool walks;
    int opens;
};

// Names the case when a test of it fails.
void PrintTo(const WalkCase& c, std::ostream* os) {
    *os << c.what;
}

class PathWalkTest : public PathScreenTest, public ::testing::WithParamInterface<WalkCase> {};

// From a stored position of 1, star_2 is walked to, while star_4, star_0 and star_1 itself open
// their games at once. Either way the character's stored position becomes the opened entry.
TEST_P(PathWalkTest, TheCharacterWalksOnlyToTheNextStarAlong) {
    const auto& c = GetParam();
    if (c.characterIsAt >= 0)
        storeProgress(
            "Set_1",
            {{"CharacterIsAt", c.characterIsAt}, {"PathProgress", c.pathProgress}, {"CurrentPoint", 1}});
    if (c.characterIsAt < 0) {
        // Tapped as soon as the cover is gone, while the entry walk is still under way.
        launch();
        tap("HomeScreenContainer/playBtn");
        ASSERT_TRUE(settle());
        tap("SelectionScreen_Container/Set_1");
        // Gives the tap time to start its transition. Without these frames the wait below could
        // succeed at once, before a cover has even appeared.
        frames(2);
        ASSERT_TRUE(runUntil([&] { return !ctx.activeTransition; }));
        // Guards the premise of the first-visit cases: if the entry walk were already over, they
        // would test something else.
        ASSERT_NE(charX(), child("entry_1")->x());
    } else {
        toPath();
    }
    ASSERT_TRUE(tap(c.tapped)) << c.what;
    // Three frames are enough for a game that opens at once to have its change pending, and far
    // too few for a walk to finish.
    frames(3);
    EXPECT_EQ(ctx.screenChange.pending(), !c.walks) << c.what;
    EXPECT_EQ(path().character()->currentFrame(), c.walks ? 2 : 1) << c.what;
    ASSERT_TRUE(runUntil([&] { return Helper::currentScreen == "GameScreen"; })) << c.what;
    EXPECT_EQ(gameStarted(), c.opens) << c.what;
    ASSERT_TRUE(settle());
    auto stored = progress("Set_1");
    EXPECT_EQ(stored["CharacterIsAt"], c.opens) << c.what;
    // Opening a game moves CharacterIsAt but leaves PathProgress alone: after star_2 is opened
    // from 1, 1 the record holds 2 and 1. The -1 of a first visit maps to the 0 that a new record
    // starts with.
    EXPECT_EQ(stored["PathProgress"], c.pathProgress < 0 ? 0 : c.pathProgress) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PathWalkTest,
    ::testing::Values(WalkCase{"next star along", 1, 1, "star_2", true, 2},
                      WalkCase{"a far star", 1, 1, "star_4", false, 4},
                      WalkCase{"an earlier star", 1, 3, "star_0", false, 0},
                      WalkCase{"the star it stands on", 1, 1, "star_1", false, 1},
                      WalkCase{"the character opens entry 0", 2, 2, "character", false, 0},
                      WalkCase{"star 0 during the entry walk", -1, -1, "star_0", false, 0},
                      WalkCase{"a far star on the first visit", -1, -1, "star_3", false, 3}));

// starX gives the stars' x positions in order, and characterIsAt is stored as both the position
// and the progress.
struct ScrollCase {
    const char* what;
    std::vector<double> starX;
    int characterIsAt;
    double scrollX;  // -1: the right end
};

// Names the case when a test of it fails.
void PrintTo(const ScrollCase& c, std::ostream* os) {
    *os << c.what;
}

class PathScrollTest : public PathScreenTest, public ::testing::WithParamInterface<ScrollCase> {};

// The view scrolls to the x of the nearest earlier star that stands elsewhere. With stars at 200,
// 500, 800, 1100 and 1400 and the character on star 3, that is star 2's 800. If stars 2 and 3
// share x 1100, the search goes on to star 1 at 700, and if no earlier star differs the view stays
// at 0.
TEST_P(PathScrollTest, TheViewOpensOnTheCharactersStar) {
    const auto& c = GetParam();
    // Replaces the bundle the fixture wrote, and has to come before toPath(), which loads it. The
    // path is 3000 wide so that there is room to scroll.
    writeFile("Brimwick_Data/Set_1_SubSelection.bwb", pathBundle(5, 3000, json::array(), c.starX));
    storeProgress(
        "Set_1",
        {{"CharacterIsAt", c.characterIsAt}, {"PathProgress", c.characterIsAt}, {"CurrentPoint", 1}});
    toPath();
    auto& scroller = *path().scroller();
    // The right end depends on the stage and the path's width, so it is read from the scroller
    // instead of being written into the case.
    const double want = c.scrollX < 0 ? scroller.maxScrollX() : c.scrollX;
    EXPECT_NEAR(scroller.scrollX(), want, 1e-6) << c.what;
    EXPECT_NEAR(charX(), spot(c.characterIsAt).x, 1e-9) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PathScrollTest,
    ::testing::Values(ScrollCase{"near the start", {200, 500, 800, 1100, 1400}, 1, 0},
                      ScrollCase{"mid path: the earlier star's x", {200, 500, 800, 1100, 1400}, 3, 800},
                      ScrollCase{"skips earlier stars at the same x", {200, 700, 1100, 1100, 1400}, 3, 700},
                      ScrollCase{"no earlier star elsewhere: stays", {900, 900, 900, 1400, 1700}, 2, 0},
                      ScrollCase{"near the end: the right end", {200, 500, 800, 1100, 2900}, 4, -1}));

// The raw value stored for the set, and the two positions that ProgressRecord::open must make of
// it.
struct StoredCase {
    json stored;
    int characterIsAt, pathProgress;
};

TEST_F(PathScreenTest, StoredPositionsOutsideTheSetOrNotWholeAreBroughtIntoRange) {
    launch();
    AppData::CurrentSet = "Set_1";
    // The set has five entries, so positions run from 0 to 4: 99 and 7 come down to 4, -2 comes up
    // to 0, and 1.5 and 2.9 lose their fractions. The string "3", null, true and missing fields
    // are no numbers and read as 0.
    const std::vector<StoredCase> cases = {
        {{{"CharacterIsAt", 99}, {"PathProgress", 7}}, 4, 4},
        {{{"CharacterIsAt", -2}, {"PathProgress", 1.5}}, 0, 1},
        {{{"CharacterIsAt", "3"}, {"PathProgress", nullptr}}, 0, 0},
        {{{"CharacterIsAt", 2.9}, {"PathProgress", true}}, 2, 0},
        {json::object(), 0, 0},
    };
    for (const auto& c : cases) {
        storeProgress("Set_1", c.stored);
        auto p = ProgressRecord::open(t.runtime.store, t.runtime.log, "Set_1", 5);
        // Even an empty object counts as an existing record, so "created" stays false while its
        // fields are filled in.
        EXPECT_FALSE(p.created) << c.stored;
        EXPECT_EQ(p.characterIsAt, c.characterIsAt) << c.stored;
        EXPECT_EQ(p.pathProgress, c.pathProgress) << c.stored;
    }
    // A record that is not an object at all starts afresh, the old one kept aside and logged.
    t.runtime.store.set(ProgressRecord::kRecord, json::array({1, 2}));
    // Cleared after the bad record is stored, so the line looked for below can come only from the
    // open that follows.
    t.runtime.log.clear();
    EXPECT_TRUE(ProgressRecord::open(t.runtime.store, t.runtime.log, "Set_1", 5).created);
    EXPECT_EQ(progress("Set_1")["CurrentPoint"], 1);
    EXPECT_TRUE(logged("Store: record Brimwick set aside: not an object"));
    EXPECT_TRUE(std::filesystem::exists(t.runtime.store.dir() / "Brimwick.json.unreadable"));
}

TEST_F(PathScreenTest, ASaveTheDiskRefusesIsNeverReportedDone) {
    launch();
    EXPECT_TRUE(ProgressRecord::open(t.runtime.store, t.runtime.log, "Set_1", 5).saved);
    // The hook runs before the store moves a saved file into place, and returning false refuses
    // the save.
    t.runtime.store.setBeforeRename([](const std::filesystem::path&) { return false; });
    // Uses Set_2 because Set_1 has its record by now; a set without one has to be saved when it is
    // opened.
    const auto refused = ProgressRecord::open(t.runtime.store, t.runtime.log, "Set_2", 5);
    // "created" and "saved" are told apart: the caller gets a new record to work with and also
    // learns that it did not reach the disk.
    EXPECT_TRUE(refused.created);
    EXPECT_FALSE(refused.saved);
    EXPECT_FALSE(ProgressRecord::write(t.runtime.store, "Set_1", ProgressRecord::kCharacterIsAt, 2));
    t.runtime.store.setBeforeRename(nullptr);
    // The same write succeeds once the hook is gone, so the refusal leaves the store usable.
    EXPECT_TRUE(ProgressRecord::write(t.runtime.store, "Set_1", ProgressRecord::kCharacterIsAt, 2));
    EXPECT_EQ(progress("Set_1")["CharacterIsAt"], 2);
}

// Each is logged, the record kept aside as it was, and the set saved mended.
TEST_F(PathScreenTest, StoredValuesOfTheWrongShapeAreLoggedNeverReadSilently) {
    launch();
    const json whole = {{"CharacterIsAt", 2}, {"PathProgress", 1}, {"CurrentPoint", 3}};
    // Spoils one field of an otherwise whole set, so the line expected for a case can be traced to
    // that field alone.
    auto with = [&](const char* field, json value) {
        json set = whole;
        set[field] = std::move(value);
        return json{{"Set_1", set}};
    };
    // Each line quotes the bad value as JSON. CharacterIsAt and PathProgress fall back to 0 but
    // CurrentPoint to 1, the same values a first visit creates.
    const std::vector<std::pair<json, std::string>> cases = {
        {{{"Set_1", 5}, {"Set_2", {{"CharacterIsAt", 1}}}}, "Progress record: Set_1 is not an object (5)"},
        {{{"Set_1", nullptr}}, "Progress record: Set_1 is not an object (null)"},
        {with("CharacterIsAt", "3"),
         "Progress record: Set_1 CharacterIsAt is not a number (\"3\"); read as 0"},
        {with("PathProgress", json::array()),
         "Progress record: Set_1 PathProgress is not a number ([]); read as 0"},
        {with("CurrentPoint", json::array()),
         "Progress record: Set_1 CurrentPoint is not a number ([]); read as 1"},
        {{{"Set_1", json::object()}}, "Progress record: Set_1 CharacterIsAt is missing; read as 0"},
        {{{"Set_1", {{"CharacterIsAt", 2}, {"PathProgress", 1}}}},
         "Progress record: Set_1 CurrentPoint is missing; read as 1"},
    };
    const auto aside = t.runtime.store.dir() / "Brimwick.json.unreadable";
    for (const auto& [record, line] : cases) {
        // Removes the copy left by the case before, so a file found below must have been made in
        // this round.
        std::filesystem::remove(aside);
        t.runtime.store.set(ProgressRecord::kRecord, record);
        t.runtime.log.clear();
        EXPECT_TRUE(ProgressRecord::open(t.runtime.store, t.runtime.log, "Set_1", 5).saved) << record;
        EXPECT_TRUE(logged(line)) << record;
        EXPECT_TRUE(logged("Store: record Brimwick set aside: Set_1 is misshapen")) << record;
        auto keptAside = rt::Files::readAll(aside, 1 << 20);
        ASSERT_TRUE(keptAside) << record;
        // Compared as parsed JSON, so spacing and key order in the kept file do not matter.
        EXPECT_EQ(json::parse(*keptAside), record);
        for (const char* field : {"CharacterIsAt", "PathProgress", "CurrentPoint"})
            EXPECT_TRUE(progress("Set_1")[field].is_number_integer()) << record << " " << field;
    }
    // A well-shaped set is read as it stands: nothing logged, nothing kept aside.
    std::filesystem::remove(aside);
    t.runtime.store.set(ProgressRecord::kRecord, json{{"Set_1", whole}});
    t.runtime.log.clear();
    const auto read = ProgressRecord::open(t.runtime.store, t.runtime.log, "Set_1", 5);
    EXPECT_EQ(read.characterIsAt, 2);
    EXPECT_EQ(read.currentPoint, 3);
    EXPECT_TRUE(t.runtime.log.lines().empty());
    EXPECT_FALSE(std::filesystem::exists(aside));
    // The other set's progress stays as it was.
    t.runtime.store.set(ProgressRecord::kRecord, cases[0].first);
    // The first case stores a sound Set_2 beside a broken Set_1; mending Set_1 must not rewrite
    // its neighbour.
    ProgressRecord::open(t.runtime.store, t.runtime.log, "Set_1", 5);
    EXPECT_EQ(progress("Set_2")["CharacterIsAt"], 1);
}

// With five stars, 12 is brought down to 4. The tap then checks that the screen and the opened
// game use the mended index too, not the stored one.
TEST_F(PathScreenTest, AStoredStarBeyondTheSetShowsTheCharacterOnTheLastStar) {
    storeProgress("Set_1", {{"CharacterIsAt", 12}, {"PathProgress", 12}, {"CurrentPoint", 1}});
    toPath();
    EXPECT_NEAR(charX(), spot(4).x, 1e-9);
    EXPECT_EQ(frameOf("star_4"), 2);
    ASSERT_TRUE(tap("star_4"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(gameStarted(), 4);
}

TEST_F(PathScreenTest, OnlyStarsNamedWithANumberBelowTheSetsLengthTakeTaps) {
    json extra = json::array();
    // The three names fail in different ways: no underscore, no number after it, and a number not
    // below five.
    for (const char* name : {"starDecor", "star_x", "star_7"}) {
        auto c = clipChild(name, 3, json::array(), 80, 80);
        // Well to the right of the last star, which stands at 200 + 4 * 300 = 1400, so no real
        // star lies under the taps.
        c["x"] = 2500;
        c["y"] = 300;
        extra.push_back(c);
    }
    writeFile("Brimwick_Data/Set_1_SubSelection.bwb", pathBundle(5, 3000, extra));
    toPath();
    EXPECT_EQ(t.driver.find("star_7"), nullptr);  // beyond the set: hidden
    path().scroller()->scrollToRight();
    for (const char* name : {"starDecor", "star_x"}) {
        // The tap itself must land. Otherwise the checks that nothing started would pass without
        // the clip having been touched.
        ASSERT_TRUE(tap(name)) << name;
        frames(3);
        EXPECT_FALSE(ctx.screenChange.running()) << name;
        EXPECT_FALSE(ctx.screenChange.pending()) << name;
    }
}

TEST_F(PathScreenTest, BackLeadsToTheSelectionOnceAndTheBackKeyDoesTheSame) {
    toPath();
    t.driver.back();
    // The first press already starts the way back. This one, the button and the star come while it
    // is under way, and the single click counted below shows that they are ignored.
    t.driver.back();
    tap("backButton");
    tap("star_2");
    ASSERT_TRUE(settle());
    EXPECT_EQ(Helper::currentScreen, "Selection");
    EXPECT_EQ(clicks("Catch click-full.mp3"), 1);
    EXPECT_FALSE(ctx.gameManager().hasOpened());
    EXPECT_FALSE(path().shown());
}

TEST_F(PathScreenTest, TheRecordSurvivesARestartOfTheApp) {
    toGame(2);
    const auto stored = progress("Set_1");
    ASSERT_EQ(stored["CharacterIsAt"], 2);
    // A second app on the same install and storage folders.
    rt::Runtime second(rt::testing::TestRuntime::options(install(), t.runtime.store.dir(), 1280, 720));
    rt::HeadlessDriver driver(second);
    AppContext ctx2(second);
    // Helper keeps the stage's size in shared static state, so it is set for the second stage
    // before that app builds a screen.
    Helper::setStageDimensions(*second.stage);
    ctx2.jsonDatabase();
    driver.advanceFrames(2);
    // A tap on the selection screen would set this; here the path screen is opened directly,
    // without one.
    AppData::CurrentSet = "Set_1";
    auto& screen = ctx2.subSelectionScreen();
    screen.showSubSelectionScreen();
    driver.advanceFrames(2);
    ASSERT_TRUE(screen.shown());
    EXPECT_EQ(screen.characterIsAt(), 2);
    auto star2 = screen.path()->getChildByName("star_2");
    // The spot is worked out by hand because spot() reads the path of the first app.
    EXPECT_NEAR(screen.character()->x(), star2->x() - star2->width() / 2, 1e-9);
}

}  // namespace
}  // namespace apptest
