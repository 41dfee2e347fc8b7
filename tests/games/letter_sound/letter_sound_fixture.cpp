/*
 * Runs one letter-sound game at a time on a headless app: a bundle is loaded, the game is created
 * from the registry, set up on that bundle and started by the transition event. The open game, its
 * bundle and its words are kept on the fixture, so opening another game closes the previous one
 * first. The query methods read the runtime's tweens, listeners and mixer to tell what a game has
 * done or left behind.
 */
#include "tests/games/letter_sound/letter_sound_fixture.h"

#include <filesystem>

#include "app/core/app_data.h"
#include "app/core/asset_loader.h"
#include "app/core/file_path.h"
#include "app/core/helper.h"
#include "app/game/game_kit.h"
#include "app/game/game_manager.h"
#include "app/game/game_registry.h"
#include "app/kit/hand_tutorial.h"
#include "app/kit/instruction_handler.h"
#include "app/kit/victory_anim_handler.h"
#include "app/screens/transitions.h"
#include "app/sound/general_sounds.h"
#include "tests/support/demo_data.h"

namespace gametest {

LetterSoundFixture::LetterSoundFixture() : GameDriving(t), t(rt::testing::demoInstall()), ctx(t.runtime) {
    Helper::setStageDimensions(*t.runtime.stage);
    // The game screen runs at 24 frames a second.
    t.runtime.stage->setFrameRate(24);
    home = rt::Clip::create();
    home->setName("homeButton");
    next = rt::Clip::create();
    next->setName("nextButton");
    // Counts over every game the fixture opens, so a test that opens several resets gameOvers
    // itself.
    t.runtime.stage->addEventListener(BaseGame::GAME_OVER, owner_, [this] { ++gameOvers; });
}

LetterSoundFixture::~LetterSoundFixture() {
    closeGame();
}

void LetterSoundFixture::SetUp() {
    if (!std::filesystem::exists(rt::testing::demoInstall() /
                                 "Brimwick_Data/GameSWFs/Set_1/Missing_Fishing.bwb"))
        GTEST_SKIP() << "no demo game bundles in " << rt::testing::demoInstall();
}

BaseGame* LetterSoundFixture::openGame(const std::string& gameName, const std::string& letter,
                                       std::vector<std::string> words, const std::string& type,
                                       const std::string& bundle, bool start) {
    closeGame();
    AssetLoader loader(t.runtime);
    // Without this reset the wait below would end at once on the previous game's bundle.
    bundle_.reset();
    const std::string path =
        std::string(GameManager::kFirstGameFolder) + (bundle.empty() ? gameName : bundle) + ".bwb";
    loader.load(FilePath::getFilePath(t.runtime.files, path), [&](const rt::BundlePtr& b) { bundle_ = b; });
    for (int i = 0; i < 100 && !bundle_; ++i) t.frames(1);
    if (!bundle_) {
        ADD_FAILURE() << "no bundle " << path;
        std::abort();
    }
    words_ = std::move(words);
    game_ = ctx.gameRegistry().create(gameName, GameKit(ctx));
    if (!game_) {
        ADD_FAILURE() << gameName << " is not registered";
        std::abort();
    }
    game_->setHome(bundle_->root(), home, next, letter, words_, type);
    // With `start` false the game stays set up but has not been sent the event that starts it.
    if (start) t.runtime.stage->dispatchEvent(Transitions::Transition_Over);
    return game_.get();
}

// Does nothing when no game is open, so openGame and the destructor can both call it. The teardown
// has to come before the reset, while the game still exists.
void LetterSoundFixture::closeGame() {
    if (!game_) return;
    game_->removeAllStuff();
    game_.reset();
}

bool LetterSoundFixture::anythingLeft() {
    return t.runtime.tweens.size() != 0 || t.runtime.stage->dragged() != nullptr ||
           t.runtime.stage->hasListeners(rt::PointerType::Up) || ctx.handTutorial().hand() != nullptr ||
           ctx.instructionHandler().hintButton() != nullptr;
}

bool LetterSoundFixture::playing(const std::string& label) const {
    for (const auto& a : t.runtime.mixer.active())
        if (a.label == label) return true;
    return false;
}

// Reads the labels started rather than the sounds active now, so a finished voice still counts:
// started labels a, b, a give 2 for a.
int LetterSoundFixture::startedCount(const std::string& label) const {
    int n = 0;
    for (const auto& l : t.runtime.mixer.startedLabels()) n += l == label;
    return n;
}

}  // namespace gametest
