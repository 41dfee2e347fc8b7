#pragma once

#include "app/core/running_entry.h"
#include "runtime/engine/runtime.h"

class AppContext;
class BaseGame;
class GeneralSounds;
class HandTutorial;
class InstructionHandler;
class StarAnimHandler;
class VictoryAnimHandler;

// What a game may use of the app: the runtime, the kit that serves one game at a time, the effect
// sounds and the entry being played. The game manager builds it; each game keeps a copy. The app
// behind it is reached by the base game alone (the sound manager, the kit teardown), since the sound
// manager is replaced when a game is left and so cannot be held here.
struct GameKit {
    explicit GameKit(AppContext& app);

    rt::Runtime& rt;
    InstructionHandler& instruction;
    VictoryAnimHandler& victory;
    StarAnimHandler& stars;
    HandTutorial& hand;
    GeneralSounds& sounds;
    // Set anew by the game manager each time a game opens.
    const RunningEntry& runningEntry;

  private:
    friend class BaseGame;
    AppContext& app_;
};
