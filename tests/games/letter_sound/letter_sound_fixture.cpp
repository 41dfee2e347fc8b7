#include "tests/games/letter_sound/letter_sound_fixture.h"

#include "app/game/game_manager.h"
#include "app/kit/hand_tutorial.h"
#include "app/kit/instruction_handler.h"
#include "tests/games/demo_entries.h"
#include "tests/support/demo_data.h"

namespace gametest {

void LetterSoundFixture::SetUp() {
    if (!demoBundleBuilt("Set_1/Missing_Fishing.bwb"))
        GTEST_SKIP() << "no demo game bundles in " << rt::testing::demoInstall();
}

rt::BundlePtr LetterSoundFixture::demoBundle(const std::string& name) {
    return loadBundle(std::string(GameManager::kFirstGameFolder) + name + ".bwb");
}

bool LetterSoundFixture::anythingLeft() {
    return t.runtime.tweens.size() != 0 || t.runtime.stage->dragged() != nullptr ||
           t.runtime.stage->hasListeners(rt::PointerType::Up) || ctx.handTutorial().hand() != nullptr ||
           ctx.instructionHandler().hintButton() != nullptr;
}

}  // namespace gametest
