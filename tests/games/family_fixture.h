#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "runtime/core/owner.h"
#include "runtime/display/display_object.h"
#include "tests/app/app_fixture.h"
#include "tests/games/game_driving.h"
#include "tests/games/game_player.h"

namespace gametest {

// The text child `txt` the games write letters and words into: 60 by 40 about its parent's origin.
nlohmann::json txtChild(const std::string& text);

// What every family's game fixture starts from: a headless app on the game screen's stage (its size,
// 24 frames a second), the home and next buttons a game is opened with, and its "GameOver"s counted.
// Each family adds the bundles, effects and voices its games ask for.
struct FamilyFixture : apptest::AppFixture, GameDriving {
    FamilyFixture();

    // The file under the install folder that a data path as the app asks for it names.
    static std::string diskPath(std::string dataPath);
    // The kit's victory (two variants) and, when `stars`, its star burst (a marker named after each
    // label).
    void writeKitBundles(bool stars = true);

    TestApp app() { return TestApp{t.runtime, t.driver, ctx}; }

    rt::DisplayObjectPtr home, next;
    int gameOvers = 0;
    double gameOverAt = -1;  // the runtime's time of the last "GameOver"

  private:
    rt::Owner owner_;
};

}  // namespace gametest
