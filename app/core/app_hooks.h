#pragma once

#include <functional>

#include "runtime/display/display_object.h"

// Calls into services that plug in later (instruction kit, victory, rating, more-apps, settings, gate,
// rate pop-up). An unset hook does nothing. The ways between screens and into games are the context's
// ScreenRouter and GameSession.
struct AppHooks {
    // The whole kit, when a game goes.
    std::function<void()> removeInstructionStuff;
    // The hint button and the instruction voice alone, at the start of every transition.
    std::function<void()> removeInstruction;
    std::function<bool()> victoryShowing;
    std::function<void()> showRatePopUp;
    std::function<void()> moreAppsInit;
    // Home screen: the settings pop-up and the more-apps bar.
    std::function<void()> showSettings;
    std::function<bool()> moreAppsReady;  // the bar's icons have loaded
    std::function<void(rt::Container& container)> addMoreAppsBar;
    std::function<void()> destroyMoreApps;
    // The more-apps page shows: it is hidden, and the back key does nothing else.
    std::function<bool()> hideMoreAppsPage;
};
