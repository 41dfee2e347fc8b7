#pragma once

#include "app/core/names.h"

// Transition targets under their older names; the names themselves live in names.h.
class Scenes {
  public:
    static constexpr const char* HOMESCREEN = names::target::kHomeScreen;
    static constexpr const char* SELECTIONSCREEN = names::target::kSelectionScreen;
    static constexpr const char* SUBSELECTIONSCREEN = names::target::kSubSelectionScreen;
    static constexpr const char* GAMESCREEN = names::target::kGameScreen;
};
