#pragma once

#include <string>

// The path entry being played, as the game manager sets it when a game opens: what the game kit and the
// games need to know of it, without reaching for the manager.
struct RunningEntry {
    int index = 0;                 // within AppData::CurrentSet
    std::string instructionSound;  // the entry's "Instruction Sound" file name; empty for none
};
