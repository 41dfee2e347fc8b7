#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/app_context.h"
#include "app/game/base_game.h"
#include "runtime/display/bundle.h"
#include "tests/games/game_driving.h"
#include "tests/games/game_player.h"
#include "tests/support/test_runtime.h"

namespace gametest {

// A headless app on the demo data folder (its bundles, voices and effects); a game is opened on its
// demo bundle as the manager would: setHome, then "Transition_Over" to start it. Skips when the folder
// holds no demo data.
struct LetterSoundFixture : ::testing::Test, GameDriving {
    LetterSoundFixture();
    ~LetterSoundFixture() override;
    void SetUp() override;

    // On the game's own demo bundle, or on another one's (`bundle`) to see it miss its children.
    template <typename Game>
    Game& open(const std::string& gameName, const std::string& letter, std::vector<std::string> words,
               const std::string& type = "middle", const std::string& bundle = {}, bool start = true) {
        auto* game = dynamic_cast<Game*>(openGame(gameName, letter, std::move(words), type, bundle, start));
        if (!game) {
            ADD_FAILURE() << gameName << " did not open as the wanted class";
            std::abort();
        }
        return *game;
    }
    void closeGame();

    void frames(int n) { t.frames(n); }
    void tap(const rt::DisplayObjectPtr& o) { t.driver.tap(rt::HeadlessDriver::centreOf(*o)); }
    int startedCount(const std::string& label) const;
    bool playing(const std::string& label) const;
    bool logged(const std::string& fragment) const { return t.runtime.log.contains(fragment); }
    // Registrations of the running game still standing (0 after a teardown).
    bool anythingLeft();

    TestApp app() { return TestApp{t.runtime, t.driver, ctx}; }
    PlayReport play(int wrong = 1) {
        auto a = app();
        PlayOptions o;
        o.wrongInFirstRound = wrong;
        return playToGameOver(a, *game_, o);
    }
    BaseGame& game() { return *game_; }

    rt::testing::TestRuntime t;
    AppContext ctx;
    rt::DisplayObjectPtr home, next;
    int gameOvers = 0;

  private:
    BaseGame* openGame(const std::string& gameName, const std::string& letter, std::vector<std::string> words,
                       const std::string& type, const std::string& bundle, bool start);

    rt::BundlePtr bundle_;
    std::vector<std::string> words_;
    std::unique_ptr<BaseGame> game_;
    rt::Owner owner_;
};

}  // namespace gametest
