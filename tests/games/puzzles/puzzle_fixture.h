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

// A headless app on the demo data, with one puzzle game opened on its demo bundle as the manager would:
// setHome, then "Transition_Over" to start it. Tests skip when the demo data was not built.
struct PuzzleFixture : ::testing::Test, GameDriving {
    PuzzleFixture();
    ~PuzzleFixture() override;

    // The bundle GameSWFs/Set_1/<bundle>.bwb; the entry `index` of `set` gives the instruction voice (no
    // set: the game's first entry in the path data).
    BaseGame& open(const std::string& gameName, const std::string& bundle, std::vector<std::string> words,
                   bool start = true, const std::string& set = {}, int index = 0);
    template <typename G>
    G& openAs(const std::string& gameName, const std::string& bundle, std::vector<std::string> words,
              bool start = true) {
        return dynamic_cast<G&>(open(gameName, bundle, std::move(words), start));
    }
    void closeGame();
    static bool demoBuilt();

    void frames(int n) { t.driver.advanceFrames(n); }
    void tap(const rt::DisplayObject& o) { t.driver.tap(rt::HeadlessDriver::centreOf(o)); }
    bool logged(const std::string& fragment) const { return t.runtime.log.contains(fragment); }
    // Sounds started so far whose path holds `fragment`.
    int started(const std::string& fragment) const;
    int victories() const { return started("Success star pop screen"); }
    // After the game has gone: nothing of it runs, plays or listens any more.
    void expectNothingLeft();

    TestApp app() { return TestApp{t.runtime, t.driver, ctx}; }

    // Runs on the bundle's root before setHome, to take out a child, say.
    std::function<void(rt::Clip& root)> editBundle;

    rt::testing::TestRuntime t;
    AppContext ctx;
    rt::DisplayObjectPtr home, next;
    std::vector<std::string> words;
    int gameOvers = 0;

  private:
    std::unique_ptr<BaseGame> game_;
    rt::BundlePtr bundle_;
    rt::Owner owner_;
};

}  // namespace gametest
