#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/game/base_game.h"
#include "runtime/core/owner.h"
#include "runtime/display/bundle.h"
#include "runtime/display/display_object.h"
#include "tests/app/app_fixture.h"
#include "tests/games/game_driving.h"
#include "tests/games/game_player.h"

class AssetLoader;

namespace gametest {

// The text child `txt` the games write letters and words into: 60 by 40 about its parent's origin.
nlohmann::json txtChild(const std::string& text);

// The install folder a family's fixture runs on: a fresh one that it writes its bundles and voices
// into, or the demo data, whose own bundles and voices the games open on and which is never written.
enum class FamilyInstall { Fresh, Demo };

// What every family's game fixture starts from: a headless app on the game screen's stage (its size,
// 24 frames a second), the home and next buttons a game is opened with, its "GameOver"s counted, and
// the one game it runs, opened as the manager would and closed at the end. Each family adds the
// bundles, effects and voices its games ask for, and how it opens them.
struct FamilyFixture : apptest::AppFixture, GameDriving {
    explicit FamilyFixture(FamilyInstall install = FamilyInstall::Fresh);
    ~FamilyFixture() override;

    // The file under the install folder that a data path as the app asks for it names.
    static std::string diskPath(std::string dataPath);
    // The kit's victory (two variants, and its success sound) and, when `stars`, its star burst (a
    // marker named after each label).
    void writeKitBundles(bool stars = true);
    // Effects of one of the kit's lists (names without ".mp3"), tones of `ms` each.
    template <typename Names>
    void writeEffects(const Names& names, int ms = 300) {
        for (const char* name : names) writeEffect(std::string(name) + ".mp3", ms);
    }
    // One effect file (named with its ending).
    void writeEffect(const std::string& file, int ms = 300);
    // The bundle at that data path under the install folder, loaded as the manager loads it, its loader
    // kept until the game opened on it has taken its children. A bundle that does not load stops the run.
    rt::BundlePtr loadBundle(const std::string& dataPath);

    // The game the registry makes of `gameName`, on `bundle` as the manager opens it: setHome with the
    // fixture's buttons and `list` (kept in `words` for the game's life), then, with `start`,
    // "Transition_Over". The running game is closed first. A name the registry does not make, or a
    // game that is not a `Game`, stops the run.
    template <typename Game = BaseGame>
    Game& openOn(const std::string& gameName, rt::BundlePtr bundle, const std::string& letter,
                 std::vector<std::string> list, const std::string& type, bool start = true) {
        auto* game = dynamic_cast<Game*>(&setUp(gameName, std::move(bundle), letter, std::move(list), type));
        if (!game) {
            ADD_FAILURE() << gameName << " did not open as the wanted class";
            std::abort();
        }
        if (start) startGame();
        releaseLoad();
        return *game;
    }
    // The end of the transition that opened the game, which starts it.
    void startGame();
    // Tears the running game down, as leaving it does.
    void closeGame();
    bool hasGame() const { return game_ != nullptr; }
    BaseGame& game() { return *game_; }

    TestApp app() { return TestApp{t.runtime, t.driver, ctx}; }
    // The players' child on the running game, with `wrong` wrong answers in its first round.
    PlayReport play(int wrong = 1);
    void tap(const rt::DisplayObject& o) { t.driver.tap(centre(o)); }
    void tap(const rt::DisplayObjectPtr& o) { tap(*o); }

    rt::DisplayObjectPtr home, next;
    // What the running game was given, which it keeps for its life.
    std::vector<std::string> words;
    int gameOvers = 0;
    double gameOverAt = -1;  // the runtime's time of the last "GameOver"

  private:
    BaseGame& setUp(const std::string& gameName, rt::BundlePtr bundle, const std::string& letter,
                    std::vector<std::string> list, const std::string& type);
    void releaseLoad();

    std::unique_ptr<AssetLoader> loader_;
    rt::BundlePtr bundle_;
    std::unique_ptr<BaseGame> game_;
    rt::Owner owner_;
};

}  // namespace gametest
