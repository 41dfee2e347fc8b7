#pragma once

#include <functional>

#include "runtime/core/owner.h"
#include "runtime/core/timers.h"
#include "runtime/display/clip.h"

// Runs `fn` when the clip arrives on its last frame. A clip of one frame never moves on, so no hook would
// ever come: then `fn` runs on the next tick instead, and the caller is never left waiting.
// Returns the frame hooked, or 0 when a timer stands in.
int hookLastFrame(rt::Timers& timers, rt::Clip& clip, rt::Owner& owner, std::function<void()> fn);
