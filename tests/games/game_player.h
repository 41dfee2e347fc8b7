#pragma once

#include <functional>
#include <string>

#include "runtime/backends/headless/headless.h"
#include "runtime/engine/runtime.h"

class AppContext;
class BaseGame;

namespace gametest {

// What a player drives: the runtime through its headless driver, and the app running on it.
struct TestApp {
    rt::Runtime& runtime;
    rt::HeadlessDriver& driver;
    AppContext& ctx;
};

struct PlayOptions {
    // Wrong answers given in the first round before the right one, as a child trying things out.
    int wrongInFirstRound = 1;
    // Virtual time the whole game may take before the player gives up.
    double limitMs = 15 * 60 * 1000;
};

struct PlayReport {
    bool gameOver = false;  // the game sent "GameOver"
    int rounds = 0;         // rounds answered rightly
    int wrong = 0;          // wrong answers given
    std::string failure;    // why the player gave up, when it did
};

// One family's player: whether it knows a game, and its play of the game from its start to "GameOver"
// as a child would.
struct Player {
    bool (*accepts)(const BaseGame& game);
    PlayReport (*play)(TestApp& app, BaseGame& game, const PlayOptions& options);
};

// Plays `game` from its start to "GameOver" as a child would. The game must be set up and started (or
// about to be, at the end of its transition). The report says how it went; a game the player does not
// know fails at once.
PlayReport playToGameOver(TestApp& app, BaseGame& game, const PlayOptions& options = {});
// The game manager's current game.
PlayReport playToGameOver(TestApp& app, const PlayOptions& options = {});

// Whether some player knows the game.
bool hasPlayer(const BaseGame& game);

// Helpers for players.
namespace play {

// A pointer event of the first finger, then a frame to handle it.
void send(TestApp& app, rt::InputEvent::Kind kind, rt::Point at);
// Ticks one frame at a time until `done` holds; false once `deadlineMs` of the runtime's clock has passed.
bool waitUntil(TestApp& app, const std::function<bool()>& done, double deadlineMs);
// Presses on `grab`, moves so that the part of the dragged clip that counts (`part`, a child
// of it or the clip itself) ends with its centre on `to`, as an eye would steer it, and releases.
void steeredDrag(TestApp& app, const rt::DisplayObject& grab, const rt::DisplayObject& part, rt::Point to,
                 int steps = 8);

}  // namespace play

}  // namespace gametest
