/*
 * Builds the small world the screen tests run in: bundles, path data and sounds written to the
 * install folder, and test games that log their life in a shared event list. The constructor
 * writes the files before the app is launched, so a test may replace any of them until the screen
 * that loads it opens. launch(), toPath() and toGame() build on one another and press through the
 * real screens, with settle() letting each change finish. progress() and storeProgress() go
 * straight to the store, past the screens.
 */
#include "tests/app/screens_fixture.h"

#include "app/core/app_data.h"
#include "app/core/helper.h"
#include "app/data/json_database.h"
#include "app/data/progress_record.h"
#include "app/flow/introvideo_handler.h"
#include "app/game/game_kit.h"
#include "app/game/game_manager.h"
#include "app/game/game_registry.h"
#include "app/screens/selection_screen.h"
#include "app/screens/sub_selection_screen.h"
#include "app/screens/transitions.h"

namespace apptest {

using nlohmann::json;

// One list for all test games, kept outside them so that their events can still be read after a
// game is destroyed. It outlives a test too, so the fixture's constructor empties it.
std::vector<std::string>& gameEvents() {
    static std::vector<std::string> events;
    return events;
}

TestGame::TestGame(const GameKit& kit, std::string name) : BaseGame(kit), name_(std::move(name)) {
    gameEvents().push_back("make:" + name_);
}

TestGame::~TestGame() = default;

// Logs what the game was given in one line, in the order name, bundle tag, letter, words, so that
// a test can compare it all with a single string.
void TestGame::setUp() {
    std::string tag;
    // Finds which bundle was loaded: gameBundle() plants a child named "bundle_cat", and dropping
    // the seven characters of "bundle_" leaves "cat". With no clip, or no such child, the tag
    // stays empty.
    if (clip())
        for (const auto& c : clip()->children())
            if (c->name().rfind("bundle_", 0) == 0) tag = c->name().substr(7);
    std::string words;
    // Joins the words with commas and no trailing one: "cat" and "hat" give "cat,hat".
    for (const auto& w : BaseGame::words()) words += (words.empty() ? "" : ",") + w;
    gameEvents().push_back("setHome:" + name_ + ":" + tag + ":" + letter() + ":" + words);
    takeMainAct();
}

void TestGame::onStart() {
    gameEvents().push_back("start:" + name_);
}

void TestGame::cleanUp() {
    gameEvents().push_back("remove:" + name_);
}

// Makes one game entry of the path data. Both sound fields are left empty, so no test entry names
// a sound of its own.
json entry(const std::string& gameName, const std::string& swf, const std::string& transition,
           const std::string& type, const std::string& alphabet, std::vector<std::string> words) {
    return {{"GameName", gameName},     {"SWFName", swf},
            {"Words", words},           {"Alphabet", alphabet},
            {"Transition", transition}, {"Transition Sound", ""},
            {"Instruction Sound", ""},  {"Type", type}};
}

namespace {

// The "?" lets a test tell a field the screen has written to from one it left alone.
json text(const std::string& name) {
    return {{"name", name}, {"text", {{"text", "?"}, {"width", 80}, {"height", 30}}}};
}

// Carries the children the path screen works on: the hidden lockBtn, words and gameType, and a
// textBox with one frame for each type of game. The star's own three frames show its state.
json starClip(int i, double x) {
    auto box = clipChild("textBox", 3, json::array({text("txt")}), 60, 30);
    return at(clipChild("star_" + std::to_string(i), 3,
                        json::array({clipChild("anim", 5), clipChild("lockBtn", 1, json::array(), 40, 40),
                                     clipChild("words", 1, json::array(), 40, 40),
                                     clipChild("gameType", 1, json::array(), 40, 40), box}),
                        120, 120),
              x, 600);
}

// The second clip is only a marker; its name tells TestGame::setUp() which file was loaded.
std::string gameBundle(const std::string& tag) {
    return bundle(
        json::array({clipChild("mainAct", 2, json::array(), 1920, 1080), clipChild("bundle_" + tag, 1)}));
}

}  // namespace

// Builds the path screen's bundle, with the character last and at 0, 0, since the screen is what
// puts it in place.
std::string pathBundle(int stars, double width, json extra, std::vector<double> starX) {
    json children = json::array();
    // Stars beyond the end of starX fall back to even spacing, 300 apart from 200 on: star 3
    // stands at 1100. An empty starX spaces them all that way.
    for (int i = 0; i < stars; ++i)
        children.push_back(starClip(i, i < static_cast<int>(starX.size()) ? starX[i] : 200 + 300.0 * i));
    children.push_back(
        at(clipChild("alphabetMc_0", 3,
                     json::array({clipChild("textBox", 3, json::array({text("txt")}), 60, 30)})),
           200, 300));
    // Only stars 0 and 2 get a board, whatever the number of stars, so the screen also meets stars
    // without one.
    children.push_back(
        at(clipChild("alphabetMc_2", 1,
                     json::array({clipChild("textBox", 3, json::array({text("txt")}), 60, 30)})),
           800, 300));
    // The entry walk of a first visit runs between these two, from x 40 to x 120 at the same
    // height.
    children.push_back(at(clipChild("entry_0", 1, json::array(), 10, 10), 40, 700));
    children.push_back(at(clipChild("entry_1", 1, json::array(), 10, 10), 120, 700));
    for (auto& e : extra) children.push_back(e);
    children.push_back(at(
        clipChild("character", 2, json::array({clipChild("mc", 4, json::array(), 50, 50)}), 80, 120), 0, 0));
    json path = clipChild("path", 1, children, width, 1080, false);
    return bundle(json::array({clipChild("clip", 1, json::array(), 1920, 1080),
                               clipChild("backButton", 1, json::array(), 100, 100, false), path}));
}

ScreensFixture::ScreensFixture() {
    // Emptied first, so that events of the test before do not show up in this one.
    gameEvents().clear();
    Helper::setStageDimensions(*t.runtime.stage);
    writeFile(std::string(IntrovideoHandler::kBundle) + rt::kBundleExtension, introBundle(5));
    const std::string tr = Transitions::kFolder;
    writeFile(tr + Transitions::Transition_1, wipeBundle(12));
    writeFile(tr + "Fox_Transition" + rt::kBundleExtension, characterBundle(10));
    writeFile("Brimwick_Data/HomeScreen.bwb",
              bundle(json::array({clipChild(
                  "mainAct", 2,
                  json::array({clipChild(
                      "bg", 1, json::array({clipChild("playBtn", 6, json::array(), 200, 100)}), 1920, 1080)}),
                  1920, 1080)})));
    // Besides two complete sets the screen gets awkward children: Set_9 has no path data, "decor"
    // is not named like a set, and Set_3 is a plain rectangle instead of a clip.
    json sets = clipChild("sets", 1,
                          json::array({at(clipChild("Set_1", 1, json::array(), 200, 200, false), 100, 400),
                                       at(clipChild("Set_2", 1, json::array(), 200, 200, false), 400, 400),
                                       at(clipChild("Set_9", 1, json::array(), 200, 200, false), 700, 400),
                                       at(clipChild("decor", 1, json::array(), 200, 200, false), 1000, 400),
                                       at(rectChild("Set_3", 200, 200), 1300, 400)}),
                          3000, 1080, false);
    writeFile("Brimwick_Data/SelectionScreen.bwb",
              bundle(json::array({clipChild("clip", 1, json::array(), 1920, 1080), sets,
                                  clipChild("backButton", 1, json::array(), 100, 100, false)})));
    // The star counts match the entries written for these sets below, five and two. Set_3 gets
    // data but no path bundle.
    writeFile("Brimwick_Data/Set_1_SubSelection.bwb", pathBundle(5));
    writeFile("Brimwick_Data/Set_2_SubSelection.bwb", pathBundle(2));
    // The shape is drawn from -100 to 0 on both axes, so the button lies up and to the left of its
    // own origin. Code that places it has to allow for that.
    json next = {
        {"name", "nextButton"},
        {"clip",
         {{"frames", 1},
          {"stopped", true},
          {"children",
           json::array(
               {{{"shape",
                  {{"rects",
                    json::array(
                        {{{"x", -100}, {"y", -100}, {"w", 100}, {"h", 100}, {"color", "#00aa00"}}})}}}}})}}}};
    writeFile(std::string(GameManager::kNextButtonBundle) + rt::kBundleExtension,
              bundle(json::array({next})));
    for (const char* f : {"cat", "fish", "last"})
        writeFile(std::string("Brimwick_Data/GameSWFs/Set_1/") + f + ".bwb", gameBundle(f));
    // The bundles chainA, chainB and chainC belong to the three games named together in Set_2's
    // first entry. They lie in different set folders, and no file is written for the entry's own
    // chain.bwb.
    writeFile("Brimwick_Data/GameSWFs/Set_1/Sightword_TreasureBox.bwb", gameBundle("chainC"));
    writeFile("Brimwick_Data/GameSWFs/Set_2/Rhyming_Bubbles.bwb", gameBundle("chainB"));
    writeFile("Brimwick_Data/GameSWFs/Set_2/Rhyming_Cat.bwb", gameBundle("chainA"));

    // Entry i belongs to star i. Optional_MemoryGame is left out of the registry below and has no
    // bundle, so it stands for a game that cannot be opened.
    writePathData(
        {{"Set_1",
          json::array(
              {entry("Rhyming_Cat", "cat.bwb", "Fox_Transition", "rhyming_words", "at", {"cat", "hat"}),
               entry("Missing_Fishing", "fish.bwb", "Fox_Transition", "begin", "sh"),
               entry("Rhyming_Cat", "cat.bwb", "Fox_Transition", "Sight", "the", {"the"}),
               entry("Optional_MemoryGame", "memory.bwb"), entry("Rhyming_Cat", "last.bwb")})},
         {"Set_2", json::array({entry("Rhyming_Cat,Rhyming_Bubbles,Sightword_TreasureBox", "chain.bwb",
                                      "Fox_Transition", "end", "ck", {"duck", "sock"}),
                                entry("Missing_Fishing", "fish.bwb")})},
         {"Set_3", json::array({entry("Rhyming_Cat", "cat.bwb"), entry("Rhyming_Cat", "cat.bwb")})}});

    const std::string other = "Brimwick_Data/MusicFiles/Other Sounds/";
    for (const char* f :
         {"Pop Click 2.mp3", "Catch click-full.mp3", "Menu Button.mp3", "ToungueClickDown.mp3",
          "tumblebay_logo.mp3", "Quillmore Intro - Pellomar with sound.mp3"})
        writeMp3(other + f, 200);
    writeMp3("Brimwick_Data/MusicFiles/Sfx/Cartoon Magic Walk Up.mp3", 400);
    writeMp3("Brimwick_Data/MusicFiles/Sfx/spelling-game-win.mp3", 400);
    writeMp3("Brimwick_Data/MusicFiles/Bg Music/Medium_bg.mp3", 1000);
    for (const char* track : {"Light_Sound - Happy Kids bg.mp3", "Kids Fun bg.mp3", "Children2_bg.mp3",
                              "Children1_bg.mp3", "children_bg.mp3"})
        writeMp3(std::string("Brimwick_Data/MusicFiles/Bg Music/") + track, 1000);

    // Only the test games: every other name is one whose game is not built.
    ctx.gameRegistry().clear();
    // The name is copied into a std::string inside each factory, so every factory keeps its own
    // and makes a game that logs under it.
    for (const char* name : {"Rhyming_Cat", "Missing_Fishing", "Rhyming_Bubbles", "Sightword_TreasureBox"})
        ctx.gameRegistry().add(
            name, [n = std::string(name)](const GameKit& c) { return std::make_unique<TestGame>(c, n); });
    // Counts finished transitions, so a test can tell how many there were and not just that none
    // is active now.
    t.runtime.stage->addEventListener(Transitions::Transition_Over, owner, [this] { ++overs; });
}

void ScreensFixture::writePathData(const json& data) {
    writeFile(JsonDatabase::kFile, data.dump());
}

// The condition is asked before each frame and once more at the end, so it must have no side
// effects. If it already holds, no frame runs; if the limit runs out, the result is false.
bool ScreensFixture::runUntil(const std::function<bool()>& done, int limitFrames) {
    for (int i = 0; i < limitFrames && !done(); ++i) frames(1);
    return done();
}

bool ScreensFixture::settle(int limitFrames) {
    // Long enough for a press animation to ask for its transition.
    frames(24);
    // Both parts are needed: a change may be asked for before its transition is active, and a
    // transition may still be uncovering the screen after the change is made.
    return runUntil([this] { return !ctx.screenChange.pending() && !ctx.activeTransition; }, limitFrames);
}

// A failed assertion leaves only this function, not the test, and the same goes for toPath() and
// toGame().
void ScreensFixture::launch() {
    root.firstFrame();
    ASSERT_TRUE(runUntil([] { return Helper::currentScreen == "HomeScreen"; }));
}

void ScreensFixture::toPath(const std::string& set) {
    launch();
    ASSERT_TRUE(tap("HomeScreenContainer/playBtn"));
    ASSERT_TRUE(settle());
    ASSERT_EQ(Helper::currentScreen, "Selection");
    ASSERT_TRUE(tap("SelectionScreen_Container/" + set));
    // Waits out the cover but not necessarily the entry walk, so a test that needs the character
    // at rest must let more time pass.
    ASSERT_TRUE(settle());
    ASSERT_EQ(Helper::currentScreen, "SubSelection");
}

void ScreensFixture::toGame(int star) {
    toPath();
    ms(1000);  // the entry walk is over
    ASSERT_TRUE(tap("star_" + std::to_string(star)));
    // A star that is walked to asks for its change late. settle() alone could find nothing pending
    // after its 24 frames and return before the game has opened.
    ASSERT_TRUE(runUntil([this] { return ctx.activeTransition != nullptr; }));
    ASSERT_TRUE(settle());
    ASSERT_EQ(Helper::currentScreen, "GameScreen");
    ASSERT_TRUE(game());
    ASSERT_TRUE(game()->started());
}

// Gives null both when no game is open and when the open one is not a TestGame.
TestGame* ScreensFixture::game() {
    return dynamic_cast<TestGame*>(ctx.gameManager().currentGame());
}

// A missing record and a missing set both come back as JSON null, so tests can compare the result
// with nullptr.
json ScreensFixture::progress(const std::string& set) const {
    auto record = t.runtime.store.get(ProgressRecord::kRecord);
    if (!record || !record->contains(set)) return nullptr;
    return (*record)[set];
}

// Reads the whole record, replaces one set and writes it back, so the progress of other sets is
// kept. The value is stored as given, which lets tests plant malformed ones.
void ScreensFixture::storeProgress(const std::string& set, json value) {
    auto record = t.runtime.store.get(ProgressRecord::kRecord).value_or(json::object());
    record[set] = std::move(value);
    t.runtime.store.set(ProgressRecord::kRecord, record);
}

// Counts how often the sound was started, so it still holds after the click has finished playing.
int ScreensFixture::clicks(const char* file) const {
    return startedCount(std::string(AppData::OtherSound) + file);
}

}  // namespace apptest
