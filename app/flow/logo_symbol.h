#pragma once

#include "runtime/display/symbol_registry.h"

// The maker's logo animation, built into the app rather than loaded from a bundle.
class LogoSymbol {
  public:
    static constexpr const char* kName = "logoMc";
    static constexpr int kFrames = 180;  // three seconds at 60 frames per second

    static void define(rt::SymbolRegistry& symbols);
};
