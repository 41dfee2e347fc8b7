#pragma once

#include "runtime/display/geometry.h"

namespace rt {

// What a backend hands the runtime between two ticks.
struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, Back, Activate, Deactivate, Quit };
    Kind kind = Kind::PointerDown;
    Point point;
    int pointerId = 0;
};

}  // namespace rt
