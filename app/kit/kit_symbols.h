#pragma once

#include "runtime/display/symbol_registry.h"

// The kit's art that the app builds itself: the hint button and the two tutorial hands. The hands point
// with their fingertip, which sits at their origin, and animate on their own timelines.
class KitSymbols {
  public:
    static constexpr const char* kHintButton = "hintButton";
    static constexpr const char* kTapHand = "tapHand";
    static constexpr const char* kDragHand = "dragHand";
    static constexpr int kTapFrames = 24;
    static constexpr int kDragFrames = 12;

    // Defines all three.
    static void define(rt::SymbolRegistry& symbols);
    // Defines those not yet known, so art a bundle exported under the same name is kept.
    static void ensure(rt::SymbolRegistry& symbols);
};
