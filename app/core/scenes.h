#pragma once

// Transition targets. The set-selection and path screens go by other names as current-screen names.
class Scenes {
  public:
    static constexpr const char* HOMESCREEN = "HomeScreen";
    static constexpr const char* SELECTIONSCREEN = "SelectionScreen";
    static constexpr const char* SUBSELECTIONSCREEN = "SubSelectionScreen";
    static constexpr const char* GAMESCREEN = "GameScreen";
};
