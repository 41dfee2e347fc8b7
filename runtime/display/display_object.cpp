/*
 * Implements what a display object derives from its place in the tree: the stage it is on, its
 * matrix and bounds in other spaces, hit tests, pointer listeners and drags. Nothing of this is
 * cached; each query climbs the parent links again, so a move in the tree takes effect at once.
 * Drags are handed to the stage and do nothing when the object is not on one.
 */
#include "runtime/display/display_object.h"

#include <cmath>

#include "runtime/core/diagnostics.h"
#include "runtime/display/container.h"
#include "runtime/display/stage.h"

namespace rt {

DisplayObject::~DisplayObject() = default;

void DisplayObject::setRotation(double degrees) {
    touch();
    // fmod keeps the sign and stays within one turn, so a single correction is enough: 270 becomes
    // -90, and 450 becomes 90.
    double r = std::fmod(degrees, 360.0);
    if (r > 180) r -= 360;
    if (r < -180) r += 360;
    rotation_ = r;
}

double DisplayObject::width() const {
    return matrix().applyToRect(localBounds()).width;
}
double DisplayObject::height() const {
    return matrix().applyToRect(localBounds()).height;
}

void DisplayObject::setWidth(double w) {
    double local = localBounds().width;
    // Empty content has no width to scale from, and dividing by it would put an infinity or NaN
    // into the transform.
    if (local <= 0 || !std::isfinite(w)) return;
    setScaleX(w / local);
}

void DisplayObject::setHeight(double h) {
    double local = localBounds().height;
    if (local <= 0 || !std::isfinite(h)) return;
    setScaleY(h / local);
}

Stage* DisplayObject::stage() const {
    const DisplayObject* top = this;
    while (top->parent_) top = top->parent_;
    return dynamic_cast<Stage*>(const_cast<DisplayObject*>(top));
}

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = matrix();
    // The parent's matrix goes on the left because it applies after the child's own.
    for (const DisplayObject* p = parent_; p; p = p->parent_) m = p->matrix() * m;
    return m;
}

Rect DisplayObject::boundsIn(const DisplayObject* space) const {
    Matrix toStage = concatenatedMatrix();
    // Goes up to the top of the tree and back down into `space`, so both objects need the same
    // topmost ancestor for a meaningful result.
    Matrix m = space ? space->concatenatedMatrix().inverted() * toStage : toStage;
    return m.applyToRect(localBounds());
}

bool DisplayObject::hitTestObject(const DisplayObject& other) const {
    return boundsIn(nullptr).intersects(other.boundsIn(nullptr));
}

bool DisplayObject::hitTestPoint(Point stagePoint) const {
    if (!visible_) return false;
    if (const auto* c = dynamic_cast<const Container*>(this)) {
        // A container is hit only through a child, so a gap between children is a miss, although
        // hitTestObject would count it as part of the box.
        for (const auto& child : c->children())
            if (child->hitTestPoint(stagePoint)) return true;
        return false;
    }
    return localBounds().contains(globalToLocal(stagePoint));
}

ListenerId DisplayObject::on(PointerType type, Owner& owner, PointerListener fn) {
    // Created with the first listener; until then the other listener methods see null and return
    // early.
    if (!listeners_) listeners_ = std::make_unique<std::map<PointerType, ListenerList<PointerEvent&>>>();
    return (*listeners_)[type].add(owner, std::move(fn));
}

void DisplayObject::off(PointerType type, ListenerId id) {
    if (!listeners_) return;
    auto it = listeners_->find(type);
    if (it != listeners_->end()) it->second.remove(id);
}

bool DisplayObject::hasListeners(PointerType type) const {
    if (!listeners_) return false;
    auto it = listeners_->find(type);
    return it != listeners_->end() && !it->second.empty();
}

void DisplayObject::dispatchPointer(PointerEvent& event) {
    if (!listeners_) return;
    auto it = listeners_->find(event.type);
    if (it == listeners_->end()) return;
    event.currentTarget = this;
    it->second.dispatch(diagnostics(), "pointer listener", event);
}

void DisplayObject::startDrag(bool lockCenter, std::optional<Rect> bounds) {
    if (Stage* s = stage()) s->beginDrag(*this, lockCenter, bounds);
}

void DisplayObject::stopDrag() {
    if (Stage* s = stage()) s->endDrag(this);
}

void DisplayObject::applyTimelineTransform(double x, double y, double sx, double sy, double rot,
                                           double alpha) {
    // The fields are written directly because the setters call touch(), which would mark the
    // object as scripted.
    x_ = x;
    y_ = y;
    scaleX_ = sx;
    scaleY_ = sy;
    rotation_ = rot;
    alpha_ = alpha;
}

}  // namespace rt
