#include "tests/games/family_fixture.h"

#include <nlohmann/json.hpp>

#include "app/core/app_data.h"
#include "app/core/asset_loader.h"
#include "app/core/file_path.h"
#include "app/core/helper.h"
#include "app/game/base_game.h"
#include "app/game/game_kit.h"
#include "app/game/game_registry.h"
#include "app/kit/star_anim_handler.h"
#include "app/kit/victory_anim_handler.h"
#include "app/screens/transitions.h"
#include "tests/support/demo_data.h"

namespace gametest {

using apptest::clipChild;
using apptest::rectChild;
using apptest::span;
using nlohmann::json;

namespace {

std::string victoryBundle() {
    json variants = json::array();
    // Two variants of the same clip, the first placed only on frame 1 and the second only on frame
    // 2 of the main clip.
    for (int frame = 1; frame <= 2; ++frame)
        variants.push_back(
            span(clipChild(VictoryAnimHandler::kClip, 12, json::array(), 1600, 900), frame, frame));
    return apptest::bundle(json::array({clipChild(VictoryAnimHandler::kMainAct, 2, variants, 1920, 1080)}));
}

std::string starsBundle() {
    json children = json::array();
    json labels = json::object();
    int frame = 1;
    for (const char* label : {StarAnimHandler::kMulticolorStars, StarAnimHandler::kMulticolorCircular,
                              StarAnimHandler::kYellowCircularStars, StarAnimHandler::kYellowStars}) {
        // Each animation occupies a single frame, and its label is given that same frame number:
        // kMulticolorStars gets 1 and kYellowStars gets 4, matching the main clip's four frames.
        // The frame number must go up only after the span has used it.
        children.push_back(span(
            clipChild(StarAnimHandler::kStarAnimation, 8, json::array({rectChild(label, 4, 4)}), 400, 400),
            frame, frame));
        labels[label] = frame++;
    }
    auto mainAct = clipChild(StarAnimHandler::kMainAct, 4, children, 200, 200);
    mainAct["clip"]["labels"] = labels;
    return apptest::bundle(json::array({mainAct}));
}

}  // namespace

json txtChild(const std::string& text) {
    // The offsets are half of the 60 by 40 field, which centres the text on its parent's origin.
    return {{"name", "txt"},
            {"text", {{"text", text}, {"size", 30}, {"width", 60}, {"height", 40}, {"align", "center"}}},
            {"x", -30},
            {"y", -20}};
}

FamilyFixture::FamilyFixture(FamilyInstall install)
    : AppFixture(install == FamilyInstall::Demo ? rt::testing::demoInstall() : std::filesystem::path()),
      GameDriving(t) {
    Helper::setStageDimensions(*t.runtime.stage);
    // The game screen runs at 24 frames a second.
    t.runtime.stage->setFrameRate(24);
    home = rt::Clip::create();
    home->setName("homeButton");
    next = rt::Clip::create();
    next->setName("nextButton");
    t.runtime.stage->addEventListener(BaseGame::GAME_OVER, owner_, [this] {
        // A count and not a flag, so a test can tell a repeated event from a single one.
        ++gameOvers;
        gameOverAt = t.runtime.now();
    });
}

FamilyFixture::~FamilyFixture() {
    closeGame();
}

std::string FamilyFixture::diskPath(std::string dataPath) {
    // One slash is removed per pass and the search starts again, so "a///b" becomes "a//b" and
    // then "a/b".
    for (std::size_t at; (at = dataPath.find("//")) != std::string::npos;) dataPath.erase(at, 1);
    return dataPath;
}

void FamilyFixture::writeKitBundles(bool stars) {
    writeFile(std::string(VictoryAnimHandler::kFolder) + VictoryAnimHandler::STAR_ANIM, victoryBundle());
    if (stars) writeFile(std::string(StarAnimHandler::kFolder) + StarAnimHandler::STAR_ANIM, starsBundle());
    writeEffect(VictoryAnimHandler::kSuccessSound);
}

void FamilyFixture::writeEffect(const std::string& file, int ms) {
    writeMp3(diskPath(std::string(AppData::SFXSound) + file), ms);
}

rt::BundlePtr FamilyFixture::loadBundle(const std::string& dataPath) {
    // Replaces the loader of any earlier call. The new one stays until releaseLoad() or the next
    // load.
    loader_ = std::make_unique<AssetLoader>(t.runtime);
    rt::BundlePtr loaded;
    const bool found = loader_->load(FilePath::getFilePath(t.runtime.files, dataPath),
                                     [&](const rt::BundlePtr& b) { loaded = b; });
    // When load() refuses the path no frames are spent waiting.
    for (int i = 0; i < 100 && found && !loaded; ++i) frames(1);
    if (!loaded) {
        ADD_FAILURE() << "no bundle " << dataPath;
        // ADD_FAILURE() alone would let the test run on with a null bundle, which setUp()
        // dereferences.
        std::abort();
    }
    return loaded;
}

BaseGame& FamilyFixture::setUp(const std::string& gameName, rt::BundlePtr bundle, const std::string& letter,
                               std::vector<std::string> list, const std::string& type) {
    // The old game goes first, while the bundle and words it was set up with are still in place.
    closeGame();
    bundle_ = std::move(bundle);
    words = std::move(list);
    game_ = ctx.gameRegistry().create(gameName, GameKit(ctx));
    if (!game_) {
        ADD_FAILURE() << gameName << " is not registered";
        std::abort();
    }
    // Only sets the game up; startGame() sends the event that ends the transition.
    game_->setHome(bundle_->root(), home, next, letter, words, type);
    return *game_;
}

void FamilyFixture::releaseLoad() {
    loader_.reset();
}

void FamilyFixture::startGame() {
    t.runtime.stage->dispatchEvent(Transitions::Transition_Over);
}

void FamilyFixture::closeGame() {
    // Makes a second call do nothing, as when a test closes the game and the destructor then does
    // so again.
    if (!game_) return;
    game_->removeAllStuff();
    game_.reset();
}

PlayReport FamilyFixture::play(int wrong) {
    auto a = app();
    PlayOptions o;
    // The wrong answers asked for all fall in the first round.
    o.wrongInFirstRound = wrong;
    return playToGameOver(a, *game_, o);
}

}  // namespace gametest
