/*
 * Chooses by frame count: 12 frames put the hook on frame 12, a single frame starts the zero-delay
 * timer.
 */
#include "app/core/last_frame.h"

int hookLastFrame(rt::Timers& timers, rt::Clip& clip, rt::Owner& owner, std::function<void()> fn) {
    const int last = clip.totalFrames();
    if (last > 1) {
        clip.setFrameHook(last, owner, std::move(fn));
        return last;
    }
    timers.start(owner, 0, std::move(fn));
    return 0;
}
