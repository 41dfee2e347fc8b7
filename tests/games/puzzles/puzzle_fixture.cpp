/*
 * Opens one game at a time on a headless runtime and takes it down again. open() closes the
 * previous game, finds the entry for the instruction voice, loads the bundle while running frames,
 * then creates the game and hands it the bundle's root. GAME_OVER events are counted on the stage
 * across all games a fixture opens, since open() does not reset the count.
 */
#include "tests/games/puzzles/puzzle_fixture.h"

#include <filesystem>

#include "app/core/app_data.h"
#include "app/core/asset_loader.h"
#include "app/core/file_path.h"
#include "app/core/helper.h"
#include "app/data/json_database.h"
#include "app/game/game_kit.h"
#include "app/game/game_manager.h"
#include "app/game/game_registry.h"
#include "app/kit/hand_tutorial.h"
#include "app/kit/instruction_handler.h"
#include "app/screens/transitions.h"
#include "tests/support/demo_data.h"

namespace gametest {

using rt::testing::demoInstall;

PuzzleFixture::PuzzleFixture() : GameDriving(t), t(demoInstall()), ctx(t.runtime) {
    Helper::setStageDimensions(*t.runtime.stage);
    t.runtime.stage->setFrameRate(24);
    t.runtime.stage->addEventListener(BaseGame::GAME_OVER, owner_, [this] { ++gameOvers; });
}

PuzzleFixture::~PuzzleFixture() {
    // Runs while the runtime and context members still exist, as members are destroyed after this
    // body.
    closeGame();
}

bool PuzzleFixture::demoBuilt() {
    return std::filesystem::exists(demoInstall() / "Brimwick_Data/GameSWFs/Set_1/wordSearch.bwb");
}

BaseGame& PuzzleFixture::open(const std::string& gameName, const std::string& bundle,
                              std::vector<std::string> list, bool start, const std::string& set, int index) {
    closeGame();
    auto& db = ctx.jsonDatabase();
    for (int i = 0; i < 100 && !db.loaded(); ++i) frames(1);
    // The game's first entry in the path data gives its instruction voice.
    AppData::CurrentSet = set;
    // With no set given, Set_1 to Set_17 are searched and CurrentSet stays at the first one
    // holding the game. If none does, the entry remains `index` and CurrentSet ends at Set_17.
    int entry = index;
    for (int s = 1; s <= 17 && set.empty(); ++s) {
        AppData::CurrentSet = "Set_" + std::to_string(s);
        bool found = false;
        for (int i = 0; i < db.getSetLength() && !found; ++i)
            if (db.getGameName(i) == gameName) {
                entry = i;
                found = true;
            }
        if (found) break;
    }
    ctx.runningEntry = {entry, db.getInstructionSound(entry)};
    AssetLoader loader(t.runtime);
    rt::BundlePtr loaded;
    const std::string path = std::string(GameManager::kFirstGameFolder) + bundle + rt::kBundleExtension;
    if (!loader.load(FilePath::getFilePath(t.runtime.files, path),
                     [&](const rt::BundlePtr& b) { loaded = b; })) {
        ADD_FAILURE() << "no bundle " << path;
        // open() returns a reference, so without a game there is nothing to return: the failure is
        // recorded and the program ends.
        std::abort();
    }
    // The callback may deliver the bundle only after load() has returned, so up to 100 frames are
    // run for it.
    for (int i = 0; i < 100 && !loaded; ++i) frames(1);
    if (!loaded) {
        ADD_FAILURE() << "bundle did not load: " << path;
        std::abort();
    }
    bundle_ = loaded;
    game_ = ctx.gameRegistry().create(gameName, GameKit(ctx));
    if (!game_) {
        ADD_FAILURE() << "no game " << gameName;
        std::abort();
    }
    words = std::move(list);
    home = rt::Clip::create();
    next = rt::Clip::create();
    if (editBundle) editBundle(*bundle_->root());
    game_->setHome(bundle_->root(), home, next, "", words, "");
    // Without `start` the game is set up but this event is left for the test to send.
    if (start) t.runtime.stage->dispatchEvent(Transitions::Transition_Over);
    return *game_;
}

void PuzzleFixture::closeGame() {
    // Makes a second close harmless, as when a test closes the game before the destructor does.
    if (!game_) return;
    game_->removeAllStuff();
    game_.reset();
    // The game was handed this bundle's root, so the bundle is released after it.
    bundle_.reset();
}

int PuzzleFixture::started(const std::string& fragment) const {
    int n = 0;
    // A label adds one however often it contains the fragment.
    for (const auto& label : t.runtime.mixer.startedLabels()) n += label.find(fragment) != std::string::npos;
    return n;
}

void PuzzleFixture::expectNothingLeft() {
    // Tweens, timers and listeners must be gone at once, while sounds get 20000 ms to end. The
    // counts taken here show whether a late GAME_OVER or victory came in that time.
    const int overs = gameOvers, wins = victories();
    EXPECT_EQ(t.runtime.tweens.size(), 0u);
    EXPECT_EQ(t.runtime.timers.size(), 0u);
    EXPECT_FALSE(t.runtime.stage->hasListeners(rt::PointerType::Up));
    EXPECT_FALSE(t.runtime.stage->hasListeners(rt::PointerType::Move));
    EXPECT_FALSE(ctx.handTutorial().hand());
    EXPECT_FALSE(ctx.instructionHandler().hintButton());
    ms(20000);
    EXPECT_TRUE(t.runtime.mixer.active().empty());
    EXPECT_EQ(gameOvers, overs);
    EXPECT_EQ(victories(), wins);
    EXPECT_FALSE(logged("Uncaught"));
}

}  // namespace gametest
