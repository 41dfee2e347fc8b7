#pragma once

#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/core/app_context.h"
#include "app/core/asset_loader.h"
#include "app/data/json_database.h"
#include "runtime/display/bundle.h"
#include "tests/games/game_player.h"
#include "tests/support/test_runtime.h"

class BaseGame;

namespace gametest {

// A game an entry of the demo path data plays, and the bundle (a path under the install folder) the
// app loads it from.
struct DemoEntry {
    std::string set;
    int index = 0;
    std::string game, bundle;

    // "Set_1[0] Game bundle", for SCOPED_TRACE.
    std::string trace() const;
};

// Which names of an entry count. A chain ("A,B") plays its last name first, from the first set's folder;
// the others load by their own names from the entry's set folder.
enum class DemoChains {
    Whole,  // only entries whose name is one game
    Last,   // the game a chain plays first
    Every,  // every game of a chain
};

// The entries of the demo path data that play one of `games`.
std::vector<DemoEntry> demoEntries(const std::set<std::string>& games, DemoChains chains = DemoChains::Whole);

// Whether the demo data holds this bundle under GameSWFs/ ("Set_1/Name.bwb"); the demo tests skip
// without it.
bool demoBundleBuilt(const std::string& underGameSwfs);

// A fresh headless runtime on the demo install and an app context on it, the game screen's stage, and
// the path data loaded with `set` current.
struct DemoApp {
    // On a stage of that size.
    explicit DemoApp(const std::string& set, double width = 1280, double height = 720);

    bool loaded() { return ctx.jsonDatabase().loaded(); }
    // The first entry of the current set that plays `names` ("A,B" for a chain); -1 without one.
    int entryNamed(const std::string& names);
    // The bundle at that path under the install folder, loaded as the manager loads it (kept loaded by
    // `loader`); null when it fails.
    rt::BundlePtr loadBundle(const std::string& path);
    // The entry's game made by the registry and opened on its own bundle by open(); null, the failure
    // added, when the bundle does not load or no game has that name.
    std::unique_ptr<BaseGame> openEntry(const DemoEntry& e);
    // Opens `game` on `bundle` with the entry running and its data, as the manager does (its words kept in
    // `words`), the log cleared first, and ends the transition that starts it after `coverFrames` frames
    // under the cover.
    void open(BaseGame& game, const DemoEntry& e, const rt::BundlePtr& bundle, int coverFrames = 0);
    // The frames the loading wipe that opens a game stays over it between setting it up (once the wipe
    // has closed) and starting it (once it has stepped open again); 0 when the wipe does not load.
    int coverFrames();
    // Presses the entry's star, lets the manager load its game and ends the transition; whether the game
    // has started. The path screen's button, when given, is the game's home button.
    bool startUnderManager(int index, rt::DisplayObjectPtr homeButton = nullptr);
    bool managerGameStarted();
    // Frames until the manager has let its game go (at most 30 s); whether it has.
    bool waitForManagerToLeave();
    // The progress record's point of that set, -1 without one.
    int currentPoint(const std::string& set);
    // Every line of the log lacks every one of `fragments`.
    void expectLogWithout(std::initializer_list<const char*> fragments);
    TestApp app() { return TestApp{t.runtime, t.driver, ctx}; }
    // playToGameOver on `game`, or on the manager's current game.
    PlayReport play(BaseGame& game);
    PlayReport play();

    rt::testing::TestRuntime t;
    AppContext ctx;
    AssetLoader loader{t.runtime};
    // What open() hands the game, which keeps them for its life.
    std::vector<std::string> words;
    rt::DisplayObjectPtr home = rt::Clip::create(), next = rt::Clip::create();
};

}  // namespace gametest
