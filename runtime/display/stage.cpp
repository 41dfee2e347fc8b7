/*
 * Turns pointer input into events that bubble from the touched container up to the stage, and runs
 * the named events, the per-frame listeners and the clips' timelines. A press remembers its target
 * by pointer id; the release looks that entry up and, if nothing has erased it, a Tap can follow
 * the Up. Clip lists and bubbling chains are collected with owning pointers before their callbacks
 * run, so callbacks may change the tree. One drag at a time follows pointer 0.
 */
#include "runtime/display/stage.h"

#include <algorithm>
#include <vector>

namespace rt {

std::shared_ptr<Stage> Stage::create(double width, double height, Log& log) {
    return std::shared_ptr<Stage>(new Stage(width, height, log));
}

ListenerId Stage::addEventListener(const std::string& event, Owner& owner, std::function<void()> fn) {
    return events_[event].add(owner, std::move(fn));
}

void Stage::removeEventListener(const std::string& event, ListenerId id) {
    auto it = events_.find(event);
    if (it != events_.end()) it->second.remove(id);
}

void Stage::dispatchEvent(const std::string& event) {
    auto it = events_.find(event);
    if (it != events_.end()) it->second.dispatch(log_, event.c_str());
}

bool Stage::hasEventListener(const std::string& event) const {
    auto it = events_.find(event);
    return it != events_.end() && !it->second.empty();
}

ListenerId Stage::onEnterFrame(Owner& owner, std::function<void()> fn) {
    return enterFrame_.add(owner, std::move(fn));
}
void Stage::offEnterFrame(ListenerId id) {
    enterFrame_.remove(id);
}
void Stage::dispatchEnterFrame() {
    enterFrame_.dispatch(log_, "enter frame");
}

namespace {
// Parents come before their children, so an outer clip advances first. Only containers are looked
// at or entered.
void collectClips(const Container& c, std::vector<std::shared_ptr<Clip>>& out) {
    for (const auto& child : c.children()) {
        if (!child->isContainer()) continue;
        if (auto clip = std::dynamic_pointer_cast<Clip>(child)) out.push_back(std::move(clip));
        collectClips(static_cast<const Container&>(*child), out);
    }
}
}  // namespace

void Stage::advanceTimelines() {
    // The list is fixed before any clip moves: hooks may add, remove or move clips on the way.
    clips_.clear();
    collectClips(*this, clips_);
    // A clip that an earlier hook took off the stage is skipped; one added meanwhile waits for the
    // next call.
    for (auto& clip : clips_)
        if (clip->stage() == this) clip->advance();
    clips_.clear();
}

namespace {
// Whether visible content of the object lies under the stage point.
bool contentHit(const DisplayObject& o, Point p) {
    return o.hitTestPoint(p);
}

// Searches from the last child, the topmost, and returns a container, never plain content. With
// mouseChildren off, the container answers for its whole subtree or not at all; with only
// mouseEnabled off, it takes no hits itself but containers inside it still can.
DisplayObject* findTarget(DisplayObject& o, Point p) {
    if (!o.visible() || !o.isContainer()) return nullptr;
    auto& c = static_cast<Container&>(o);
    if (!c.mouseChildren()) return c.mouseEnabled() && contentHit(c, p) ? &c : nullptr;
    const auto& kids = c.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        DisplayObject& child = **it;
        if (!child.visible()) continue;
        if (!child.isContainer()) {
            // Plain content takes hits for its container; a disabled container lets them pass below.
            if (c.mouseEnabled() && contentHit(child, p)) return &c;
            continue;
        }
        if (DisplayObject* t = findTarget(child, p)) return t;
    }
    return nullptr;
}

std::vector<std::shared_ptr<DisplayObject>> chainOf(DisplayObject* target) {
    std::vector<std::shared_ptr<DisplayObject>> chain;
    for (DisplayObject* o = target; o; o = o->parent()) chain.push_back(o->self());
    return chain;
}
}  // namespace

// Never null: a point that no container claims belongs to the stage.
DisplayObject* Stage::targetAt(Point p) {
    const auto& kids = children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        DisplayObject& child = **it;
        if (!child.visible()) continue;
        if (!child.isContainer()) continue;  // plain content straight on the stage belongs to the stage
        if (DisplayObject* t = findTarget(child, p)) return t;
    }
    return this;
}

void Stage::deliver(PointerType type, DisplayObject* target, Point p, int pointerId) {
    PointerEvent event;
    event.type = type;
    event.stage = p;
    event.pointerId = pointerId;
    event.target = target;
    // The chain is fixed before anyone is called: listeners may move or remove objects on the way.
    for (auto& o : chainOf(target)) {
        o->dispatchPointer(event);
        if (event.propagationStopped) break;
    }
}

void Stage::pointerDown(Point p, int pointerId) {
    if (pointerId == 0) pointer_ = p;
    DisplayObject* target = targetAt(p);
    // Stored before delivery, so that a Down listener can already cancel the tap.
    downTargets_[pointerId] = target->self();
    deliver(PointerType::Down, target, p, pointerId);
}

void Stage::pointerMove(Point p, int pointerId) {
    if (pointerId == 0) {
        pointer_ = p;
        // The dragged object moves before the target is looked up, so the hit test sees its new
        // place.
        moveDragged(p);
    }
    deliver(PointerType::Move, targetAt(p), p, pointerId);
}

void Stage::pointerUp(Point p, int pointerId) {
    if (pointerId == 0) {
        pointer_ = p;
        moveDragged(p);
    }
    DisplayObject* target = targetAt(p);
    // Up listeners may drop the last other reference, and target is read again below.
    auto keep = target->self();
    deliver(PointerType::Up, target, p, pointerId);
    // Up listeners may still cancel the tap (a scroller that moved with this very release).
    std::shared_ptr<DisplayObject> down;
    if (auto it = downTargets_.find(pointerId); it != downTargets_.end()) {
        down = it->second.lock();
        downTargets_.erase(it);
    }
    // down is empty after cancelTap() or when the pressed object is gone; an object that has left
    // the stage also means no tap.
    if (!down || down->stage() != this || target->stage() != this) return;
    // A tap goes to the nearest object that holds both where the pointer went down and where it rose.
    auto upChain = chainOf(target);
    // Pressed on one button and released on its neighbour, the tap goes to the panel that holds
    // both.
    for (DisplayObject* o = down.get(); o; o = o->parent())
        if (std::any_of(upChain.begin(), upChain.end(), [o](const auto& u) { return u.get() == o; })) {
            deliver(PointerType::Tap, o, p, pointerId);
            return;
        }
}

void Stage::cancelTap(int pointerId) {
    downTargets_.erase(pointerId);
}

// Without lockCenter the object keeps its distance from the pointer: standing at 100 and grabbed
// at 110, it gets an offset of -10, and a pointer at 150 puts it at 140.
void Stage::beginDrag(DisplayObject& object, bool lockCenter, std::optional<Rect> bounds) {
    Drag d;
    d.object = object.self();
    d.bounds = bounds;
    if (!lockCenter && pointer_ && object.parent()) {
        Point local = object.parent()->globalToLocal(*pointer_);
        d.offset = {object.x() - local.x, object.y() - local.y};
    }
    drag_ = d;
    if (pointer_) moveDragged(*pointer_);
}

// A null object ends whichever drag is on; a drag of another object is left alone unless that
// object is gone.
void Stage::endDrag(DisplayObject* object) {
    if (!drag_) return;
    auto current = drag_->object.lock();
    if (!object || current.get() == object || !current) drag_.reset();
}

void Stage::moveDragged(Point p) {
    if (!drag_) return;
    auto o = drag_->object.lock();
    if (!o || !o->parent() || o->stage() != this) {
        drag_.reset();
        return;
    }
    Point local = o->parent()->globalToLocal(p);
    double x = local.x + drag_->offset.x, y = local.y + drag_->offset.y;
    if (drag_->bounds) {
        // The max keeps the upper limit from falling below the lower one, as std::clamp requires,
        // when the bounds have a negative size.
        x = std::clamp(x, drag_->bounds->x, std::max(drag_->bounds->x, drag_->bounds->right()));
        y = std::clamp(y, drag_->bounds->y, std::max(drag_->bounds->y, drag_->bounds->bottom()));
    }
    o->setPosition(x, y);
}

// Ends the drag if object is the dragged one or an ancestor of it.
void Stage::forget(DisplayObject& object) {
    if (!drag_) return;
    auto o = drag_->object.lock();
    if (!o) {
        drag_.reset();
        return;
    }
    for (DisplayObject* p = o.get(); p; p = p->parent())
        if (p == &object) {
            drag_.reset();
            return;
        }
}

}  // namespace rt
