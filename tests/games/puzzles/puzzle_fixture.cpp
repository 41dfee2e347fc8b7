#include "tests/games/puzzles/puzzle_fixture.h"

#include "app/core/app_data.h"
#include "app/data/json_database.h"
#include "app/game/game_manager.h"
#include "app/kit/hand_tutorial.h"
#include "app/kit/instruction_handler.h"
#include "tests/games/demo_entries.h"

namespace gametest {

bool PuzzleFixture::demoBuilt() {
    return demoBundleBuilt("Set_1/wordSearch.bwb");
}

BaseGame& PuzzleFixture::open(const std::string& gameName, const std::string& bundle,
                              std::vector<std::string> list, bool start, const std::string& set, int index) {
    closeGame();
    auto& db = ctx.jsonDatabase();
    for (int i = 0; i < 100 && !db.loaded(); ++i) frames(1);
    // The game's first entry in the path data gives its instruction voice.
    AppData::CurrentSet = set;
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
    auto loaded = loadBundle(std::string(GameManager::kFirstGameFolder) + bundle + rt::kBundleExtension);
    if (editBundle) editBundle(*loaded->root());
    return openOn(gameName, std::move(loaded), "", std::move(list), "", start);
}

int PuzzleFixture::started(const std::string& fragment) const {
    int n = 0;
    for (const auto& label : t.runtime.mixer.startedLabels()) n += label.find(fragment) != std::string::npos;
    return n;
}

void PuzzleFixture::expectNothingLeft() {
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
