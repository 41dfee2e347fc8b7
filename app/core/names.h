#pragma once

#include <array>

// Every stage-event and screen name of the app, written once: a misspelt name is then a compile error
// instead of a listener that never hears or a back key that does nothing.
namespace names {

// Stage events.
inline constexpr const char* kShowHomeScreen = "ShowHomeScreen";
inline constexpr const char* kTransitionOver = "Transition_Over";
inline constexpr const char* kGameOver = "GameOver";

// Transition targets: where a screen change leads.
namespace target {
inline constexpr const char* kHomeScreen = "HomeScreen";
inline constexpr const char* kSelectionScreen = "SelectionScreen";
inline constexpr const char* kSubSelectionScreen = "SubSelectionScreen";
inline constexpr const char* kGameScreen = "GameScreen";

// Every one of them, so that the ways to them can be checked whole.
inline constexpr std::array kAll = {kHomeScreen, kSelectionScreen, kSubSelectionScreen, kGameScreen};
}  // namespace target

// Current-screen names (Helper::currentScreen): what stands now, the back key's key. The set-selection
// and path screens go by other names here than as transition targets.
namespace screen {
inline constexpr const char* kIntroVideo = "IntroVideo";
inline constexpr const char* kHomeScreen = "HomeScreen";
inline constexpr const char* kSelection = "Selection";
inline constexpr const char* kSubSelection = "SubSelection";
inline constexpr const char* kGameScreen = "GameScreen";
inline constexpr const char* kSettingsScreen = "SettingsScreen";
inline constexpr const char* kParentalGate = "ParentalGate";
inline constexpr const char* kRatingScreen = "RatingScreen";

// Every one of them, so that a table keyed by them can be checked whole.
inline constexpr std::array kAll = {kIntroVideo, kHomeScreen,     kSelection,    kSubSelection,
                                    kGameScreen, kSettingsScreen, kParentalGate, kRatingScreen};
}  // namespace screen

}  // namespace names
