#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "app/core/bundle_children.h"
#include "app/game/game_kit.h"
#include "app/game/game_manager.h"
#include "app/game/game_registry.h"
#include "app/games/spelling/register.h"
#include "runtime/display/bundle.h"
#include "tests/games/demo_entries.h"
#include "tests/games/family_demo.h"
#include "tests/games/game_player.h"
#include "tests/support/demo_data.h"

namespace gametest {
namespace {

using rt::testing::demoInstall;

const std::set<std::string> kGames = spellingGameNames();

bool built(const std::string& game) {
    return std::filesystem::exists(demoInstall() / "Brimwick_Data/GameSWFs/Set_1" /
                                   (game + rt::kBundleExtension));
}

// Every entry of the demo path data that names one of these games, on its own bundle and voices.
TEST(SpellingDemo, EveryEntryOfTheseGamesPlaysToGameOverWithItsVoices) {
    // Not every game of the family is built yet; the rounds are not counted here.
    playEveryEntry({.bundle = "Set_1/Spell_Bearcar.bwb",
                    .games = kGames,
                    .chains = DemoChains::Every,
                    .passOverUnbuilt = true,
                    .quietLog = {"game:", "Sound Not Found", "Uncaught"},
                    .everyGame = false});
}

// A clip whose last frame carries a hook must have a later frame than its first to reach.
TEST(SpellingDemo, EveryAnimationWithAnEndStepHasTwoFramesOrMore) {
    for (const char* name :
         {"Spell_Bearcar", "Spell_panda", "Spell_Cupcake", "Spell_Woodlog", "Spell_DogBone"}) {
        SCOPED_TRACE(name);
        if (!built(name)) GTEST_SKIP() << "no demo game bundles in " << demoInstall();
        std::ifstream in(demoInstall() / "Brimwick_Data/GameSWFs/Set_1" /
                         (std::string(name) + rt::kBundleExtension));
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto parsed = rt::parseBundle(bytes);
        ASSERT_TRUE(std::holds_alternative<rt::BundleDocument>(parsed));
        rt::Bundle bundle(std::move(std::get<rt::BundleDocument>(parsed)));
        auto mainAct = bundle::childAs<rt::Clip>(bundle.root(), "mainAct");
        ASSERT_TRUE(mainAct);
        mainAct->gotoAndStop(2);
        auto bg = bundle::childAs<rt::Clip>(mainAct, "bg");
        auto ch = bundle::childAs<rt::Clip>(bg, "char");
        ASSERT_TRUE(ch);
        for (const auto& [label, frame] : ch->labels()) {
            ch->gotoAndStop(label);
            auto mc = bundle::childAs<rt::Clip>(ch, "mc");
            ASSERT_TRUE(mc) << label;
            EXPECT_GE(mc->totalFrames(), 2) << label;
        }
        for (const auto& b : bundle::numbered(bg, "block")) {
            auto block = std::dynamic_pointer_cast<rt::Clip>(b.object);
            block->gotoAndStop(3);
            auto mc = bundle::childAs<rt::Clip>(block, "mc");
            ASSERT_TRUE(mc) << block->name();
            EXPECT_GE(mc->totalFrames(), 2) << block->name();
        }
    }
}

}  // namespace
}  // namespace gametest
