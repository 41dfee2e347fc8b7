/*
 * Plays the demo games in full and fails when a piece on the stage is badly placed, does not fit,
 * barely shows or is covered. The cases come from the demo path data, one bundle at three stage
 * sizes, and each starts its game from the path screen under the game manager. A listener on the
 * stage's frames feeds the layout watch while the player plays, and the faults are read once the
 * play has ended. The watch must be set up before the game starts, so that it sees the first
 * frames too.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/core/app_context.h"
#include "app/data/json_database.h"
#include "app/game/base_game.h"
#include "app/game/game_manager.h"
#include "app/kit/instruction_handler.h"
#include "runtime/backends/sdl/offscreen.h"
#include "tests/games/demo_entries.h"
#include "tests/games/game_player.h"
#include "tests/games/layout/stage_layout_watch.h"
#include "tests/support/demo_data.h"

namespace gametest {
namespace {

using rt::testing::demoInstall;

struct LayoutCase {
    std::string bundle;  // under the first set's folder, without its extension
    std::string set;
    // Position in the set's array of entries, counted before any entry is skipped, since it is
    // what starts the game.
    int index = 0;
    int width = 0, height = 0;
};

// The clips a child must see though they take no input: characters, their bubbles, stars, blocks, fish.
const std::set<std::string> kNamed = {
    "char",       "animal",     "plane",        "player",   "head",   "aniBoat", "boat",           "answer",
    "ball1_char", "ball2_char", "eatingObject", "catapult", "canon",  "bulb",    "question_board", "txtBox",
    "box0",       "box1",       "star0",        "star1",    "star2",  "star3",   "star4",          "star5",
    "star6",      "star7",      "block1",       "block2",   "block3", "block4",  "block5",         "block6",
    "block7",     "block8",     "fish1",        "fish2",    "fish3",  "fish4",   "fish5",          "fish6"};

// Pieces the demo art still lays on one another, until the art is mended: bundle, covered piece and cover
// (patterns over their stage paths), and what is wrong.
struct KnownCover {
    std::string bundle;
    StageCoverWatch::Exemption exemption;
};
const std::vector<KnownCover> kKnownCovers = {};

// Each game bundle the demo path data names, at its first entry that plays one game alone, at each size.
std::vector<LayoutCase> layoutCases() {
    std::vector<LayoutCase> cases;
    std::ifstream in(demoInstall() / JsonDatabase::kFile);
    // Exceptions are off, so a missing or broken file gives a discarded value, which is no object,
    // and the list stays empty.
    const auto data = nlohmann::json::parse(in, nullptr, false);
    if (!data.is_object()) return cases;
    std::set<std::string> bundles;
    for (const auto& [set, entries] : data.items()) {
        if (!entries.is_array()) continue;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::string game = entries[i].value("GameName", ""), file = entries[i].value("SWFName", "");
            // The order of the tests matters: a bundle is marked as used only by an entry that
            // names one game, so an earlier entry listing several with commas does not take its
            // place.
            if (game.find(',') != std::string::npos || file.empty() || !bundles.insert(file).second) continue;
            const std::string bundle = std::filesystem::path(file).stem().string();
            for (const auto& [w, h] : {std::pair{1280, 720}, {1280, 800}, {1024, 768}})
                cases.push_back({bundle, set, static_cast<int>(i), w, h});
        }
    }
    return cases;
}

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.bundle << " (" << c.set << "[" << c.index << "]) at " << c.width << "x" << c.height;
}

class StageLayout : public ::testing::TestWithParam<LayoutCase> {};

std::string join(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += "\n  " + l;
    return out;
}

// The gate for new art: a game played through by its player, from the path screen's star, with the
// real buttons around it.
TEST_P(StageLayout, EveryPieceRestsInTheSafeAreaFitsAndShows) {
    const LayoutCase& c = GetParam();
    DemoApp d(c.set, c.width, c.height);
    ASSERT_TRUE(d.loaded());
    auto path = d.loadBundle("Brimwick_Data/" + c.set + "_SubSelection" + rt::kBundleExtension);
    ASSERT_TRUE(path);
    auto home = path->child("backButton");
    ASSERT_TRUE(home);

    std::unique_ptr<rt::OffscreenCanvas> canvas;
    try {
        canvas = std::make_unique<rt::OffscreenCanvas>(c.width, c.height);
    } catch (const std::exception& e) {
        // Not fatal: the game is still played and placement still checked, while the checks that
        // compare pixels do nothing without a canvas.
        ADD_FAILURE() << "no canvas to draw on: " << e.what();
    }
    std::vector<StageCoverWatch::Exemption> known;
    for (const auto& k : kKnownCovers)
        if (k.bundle == c.bundle) known.push_back(k.exemption);
    StageLayoutWatch watch(*d.t.runtime.stage, kNamed, known);
    watch.setCanvas(canvas.get());
    const char* shots = std::getenv("BRIMWICK_LAYOUT_SHOTS");
    double nextShot = 0;
    int shot = 0;
    rt::Owner owner;
    // The listener holds references to the locals above, so they have to outlive it; owner is
    // declared after them and is therefore destroyed first.
    d.t.runtime.stage->onEnterFrame(owner, [&] {
        // Looked up anew each frame, as the button may come and go; the watch passes over a null
        // one. Buttons and pause are set before frame() because it reads both.
        auto next = d.t.runtime.stage->getChildByName("nextButton");
        watch.setButtons({home, next, d.ctx.instructionHandler().hintButton()});
        watch.setPaused(d.ctx.activeTransition != nullptr);
        watch.frame();
        if (shots && d.t.runtime.now() >= nextShot) {
            // At most one picture for every two seconds of the runtime's clock, beginning with the
            // first frame.
            nextShot = d.t.runtime.now() + 2000;
            watch.savePng(std::string(shots) + "/" + c.bundle + "_" + std::to_string(c.width) + "x" +
                          std::to_string(c.height) + "_" + std::to_string(shot++) + ".png");
        }
    });

    ASSERT_TRUE(d.startUnderManager(c.index, home));
    const PlayReport report = d.play();
    EXPECT_TRUE(report.gameOver) << report.failure;
    // Without this, a watch that never found a resting piece would pass for having no faults.
    EXPECT_FALSE(watch.piecesSeen().empty());
    const auto faults = watch.faults();
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << join(faults);
}

INSTANTIATE_TEST_SUITE_P(DemoBundles, StageLayout, ::testing::ValuesIn(layoutCases()),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // wants each name once, so bundle stems must keep to that.
                             return info.param.bundle + "_" + std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });
// The case list is empty when the demo data cannot be read, and GoogleTest would otherwise report
// a suite without cases as a failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(StageLayout);

}  // namespace
}  // namespace gametest
