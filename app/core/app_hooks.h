#pragma once

#include <functional>

// Calls into the game kit that the context makes and tears down. An unset hook does nothing. The ways
// between screens and into games are the context's ScreenRouter and GameSession; the parent area's doors
// are its ParentCorner and MoreAppsBar.
struct AppHooks {
    // The whole kit, when a game goes.
    std::function<void()> removeInstructionStuff;
    // The hint button and the instruction voice alone, at the start of every transition.
    std::function<void()> removeInstruction;
    std::function<bool()> victoryShowing;
};
