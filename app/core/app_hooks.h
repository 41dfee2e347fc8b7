#pragma once

#include <functional>

#include "runtime/display/display_object.h"

// Calls into screens and services that plug in later (home, selection, path screen, game manager,
// instruction kit, victory, rating, more-apps, settings, gate, rate pop-up). An unset hook does nothing.
struct AppHooks {
    std::function<void()> showHomeScreen;
    std::function<void()> showSelectionScreen;
    std::function<void(bool playNextGame)> showSubSelectionScreen;

    // Game manager.
    std::function<void(int gameIndex, rt::DisplayObjectPtr backButton)> playGame;
    std::function<bool()> multipleGames;  // a chain of games is in progress
    std::function<bool()> openNextGameAsked;
    std::function<void()> openNextGame;

    // The whole kit, when a game goes.
    std::function<void()> removeInstructionStuff;
    // The hint button and the instruction voice alone, at the start of every transition.
    std::function<void()> removeInstruction;
    // A transition leaving the game screen has begun: the game stops and its sounds end.
    std::function<void()> leaveGame;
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

    // Back-key rows by current-screen name.
    std::function<void()> closeSettings;
    std::function<void()> closeParentalGate;
    std::function<void()> closeRateBox;
    std::function<void()> selectionGoHome;
    std::function<void()> subSelectionBack;
    std::function<void()> gameBackToPath;
};
