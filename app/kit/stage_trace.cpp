#include "app/kit/stage_trace.h"

#include "runtime/engine/runtime.h"

StageTrace::StageTrace(rt::Runtime& rt, rt::Owner& owner) : rt_(rt), owner_(owner) {}

void StageTrace::start(rt::PointerListener moved, rt::PointerListener released) {
    stop();
    move_ = rt_.stage->on(rt::PointerType::Move, owner_, std::move(moved));
    up_ = rt_.stage->on(rt::PointerType::Up, owner_, std::move(released));
}

void StageTrace::stop() {
    if (move_) rt_.stage->off(rt::PointerType::Move, move_);
    if (up_) rt_.stage->off(rt::PointerType::Up, up_);
    move_ = up_ = 0;
}
