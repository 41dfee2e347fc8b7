/*
 * Each handler turns a report into at most one queued event through push, and take hands the queue
 * over and leaves it empty. mouseDown_ and the finger map remember what is held, so repeated downs
 * and unmatched ups are dropped. Mouse and touch share the queue and pointer 0. The window flags
 * go through update, which compares the combined state before and after.
 */
#include "runtime/backends/sdl/input_translator.h"

#include <set>

namespace rt {

void InputTranslator::push(InputEvent::Kind kind, Point p, int id) {
    if (kind == InputEvent::Kind::PointerMove && !events_.empty()) {
        // Only the newest event is looked at, so a move never jumps over a down or an up; two
        // fingers moving in turn are not merged.
        auto& last = events_.back();
        if (last.kind == InputEvent::Kind::PointerMove && last.pointerId == id) {
            last.point = p;
            return;
        }
    }
    events_.push_back({kind, p, id});
}

void InputTranslator::mouseButton(bool down, int button, Point p) {
    if (button != 1) return;
    // An up without our down (pressed outside the window) would end a gesture that never began.
    if (down == mouseDown_) return;
    mouseDown_ = down;
    push(down ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp, p, 0);
}

void InputTranslator::mouseMotion(Point p) {
    push(InputEvent::Kind::PointerMove, p, 0);
}

void InputTranslator::fingerDown(std::int64_t finger, double nx, double ny) {
    if (fingers_.count(finger)) return;
    std::set<int> used;
    // Lifted fingers leave gaps, so the ids in use are gathered afresh: with 0 and 1 held, lifting
    // 0 gives the next finger 0 again.
    for (const auto& [f, id] : fingers_) used.insert(id);
    int id = 0;
    while (used.count(id)) ++id;
    fingers_[finger] = id;
    push(InputEvent::Kind::PointerDown, toStage(nx, ny), id);
}

void InputTranslator::fingerMotion(std::int64_t finger, double nx, double ny) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) push(InputEvent::Kind::PointerMove, toStage(nx, ny), it->second);
}

void InputTranslator::fingerUp(std::int64_t finger, double nx, double ny) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) return;
    int id = it->second;
    fingers_.erase(it);
    push(InputEvent::Kind::PointerUp, toStage(nx, ny), id);
}

void InputTranslator::back() {
    push(InputEvent::Kind::Back);
}
void InputTranslator::quit() {
    push(InputEvent::Kind::Quit);
}

void InputTranslator::update(bool& flag, bool value) {
    // `flag` is one of the members active() reads, so the old state must be taken before the
    // write.
    bool was = active();
    flag = value;
    if (active() != was) push(active() ? InputEvent::Kind::Activate : InputEvent::Kind::Deactivate);
}

void InputTranslator::focus(bool has) {
    update(focused_, has);
}
void InputTranslator::minimised(bool is) {
    update(minimised_, is);
}
void InputTranslator::background(bool is) {
    update(background_, is);
}

std::vector<InputEvent> InputTranslator::take() {
    std::vector<InputEvent> out;
    out.swap(events_);
    return out;
}

}  // namespace rt
