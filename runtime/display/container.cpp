/*
 * Keeps a container's ordered child list and each child's raw parent pointer in step. Additions go
 * through insertAt, which takes the child out of its old parent first, and removals end in the
 * raw-pointer removeChild, which tells the stage before the link is cut. Bounds and visits recurse
 * down the same list.
 */
#include "runtime/display/container.h"

#include <algorithm>

#include "runtime/display/stage.h"

namespace rt {

// A child held elsewhere outlives its container. Its raw parent_ must be cleared here, or a later
// parent() or stage() call would walk into freed memory.
Container::~Container() {
    for (auto& child : children_) child->parent_ = nullptr;
}

void Container::insertAt(DisplayObjectPtr child, std::size_t index) {
    if (!child || child.get() == this) return;
    // An ancestor cannot become a child: the tree would turn into a loop.
    if (child->isContainer() && static_cast<Container&>(*child).contains(this)) return;
    if (Container* old = child->parent_) {
        // Moved, not removed: a drag under way goes on (it ends by itself if the object leaves the stage).
        auto& kids = old->children_;
        kids.erase(std::find(kids.begin(), kids.end(), child));
        child->parent_ = nullptr;
    }
    // Clamped only after the detach, which may have shortened this very list. With three children,
    // addChild on one of them passes 4, the erase leaves two, and the child lands at index 2, the
    // end.
    index = std::min(index, children_.size());
    child->parent_ = this;
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
}

DisplayObjectPtr Container::addChild(DisplayObjectPtr child) {
    auto keep = child;
    insertAt(std::move(child), children_.size() + 1);
    return keep;
}

DisplayObjectPtr Container::addChildAt(DisplayObjectPtr child, int index) {
    // The pointer is moved away below, so this copy is what the caller gets back, even when
    // insertAt refuses the child.
    auto keep = child;
    if (child && child->parent_ == this) {
        setChildIndex(child, index);
        return keep;
    }
    insertAt(std::move(child), static_cast<std::size_t>(std::max(0, index)));
    return keep;
}

void Container::removeChild(const DisplayObjectPtr& child) {
    removeChild(child.get());
}

void Container::removeChild(DisplayObject* child) {
    if (!child || child->parent_ != this) return;
    auto it =
        std::find_if(children_.begin(), children_.end(), [child](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return;
    auto keep = *it;  // the child may be held only here; keep it alive until it is detached
    // Must come before parent_ is cleared: stage() climbs the parent links, and forget would never
    // be reached afterwards.
    if (Stage* s = keep->stage()) s->forget(*keep);
    keep->parent_ = nullptr;
    children_.erase(it);
}

void Container::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) return;
    removeChild(children_[static_cast<std::size_t>(index)].get());
}

void Container::removeChildren() {
    while (!children_.empty()) removeChild(children_.front().get());
}

void Container::setChildIndex(const DisplayObjectPtr& child, int index) {
    int from = getChildIndex(child.get());
    if (from < 0) return;
    auto keep = children_[static_cast<std::size_t>(from)];
    children_.erase(children_.begin() + from);
    // The index counts positions in the list without the child: moving A to 1 in A, B, C gives B,
    // A, C.
    std::size_t to = std::min(static_cast<std::size_t>(std::max(0, index)), children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(to), std::move(keep));
}

int Container::getChildIndex(const DisplayObject* child) const {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

DisplayObjectPtr Container::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

DisplayObjectPtr Container::getChildByName(const std::string& name) const {
    for (const auto& c : children_)
        if (c->name() == name) return c;
    return nullptr;
}

bool Container::contains(const DisplayObject* object) const {
    for (const DisplayObject* p = object; p; p = p->parent())
        if (p == this) return true;
    return false;
}

Rect Container::localBounds() const {
    BoundsBuilder bb;
    for (const auto& c : children_) {
        // An empty container has no content to bound and must not pull the box to its origin.
        if (c->isContainer() && static_cast<const Container&>(*c).children_.empty()) continue;
        Rect r = c->matrix().applyToRect(c->localBounds());
        bb.add({r.x, r.y});
        bb.add({r.right(), r.bottom()});
    }
    return bb.rect();
}

void Container::visit(const std::function<void(DisplayObject&)>& fn) {
    fn(*this);
    // Taken after fn has run on this container, so children it adds here are visited too. The copy
    // keeps the loop valid, and its objects alive, when fn changes the list further down.
    auto snapshot = children_;
    for (auto& c : snapshot) c->visit(fn);
}

}  // namespace rt
