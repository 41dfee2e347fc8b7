/*
 * Keeps a list of draggable pieces and at most one running drag. A press reaches press(), which
 * stores the piece's home, asks the pick-up callback and then waits on the stage for the release;
 * release() ends the drag before it calls back. The held piece, the stage listener and the
 * registration with the owner belong together: press() sets them and endDrag() undoes them,
 * whether the drag ends by release, cancel(), clear() or the owner's teardown.
 */
#include "app/kit/drag_piece.h"

#include "runtime/display/container.h"
#include "runtime/engine/runtime.h"

DragPiece::DragPiece(rt::Runtime& rt, rt::Owner& owner) : rt_(rt), owner_(owner) {}

// The listeners capture this, so they have to come off before the object goes.
DragPiece::~DragPiece() {
    clear();
}

DragPiece::Piece* DragPiece::find(const rt::DisplayObject* object) {
    for (auto& p : pieces_)
        if (p.object.get() == object) return &p;
    return nullptr;
}

const DragPiece::Piece* DragPiece::find(const rt::DisplayObject* object) const {
    for (const auto& p : pieces_)
        if (p.object.get() == object) return &p;
    return nullptr;
}

void DragPiece::add(const rt::DisplayObjectPtr& piece, PickUp onPickUp, Release onRelease) {
    if (!piece || !owner_.alive()) return;
    // Only the callbacks change for a known piece: its home stays, and a disabled one stays
    // disabled.
    if (auto* known = find(piece.get())) {
        known->onPickUp = std::move(onPickUp);
        known->onRelease = std::move(onRelease);
        return;
    }
    Piece p;
    p.object = piece;
    p.onPickUp = std::move(onPickUp);
    p.onRelease = std::move(onRelease);
    pieces_.push_back(std::move(p));
    listen(pieces_.back(), true);
}

// An enabled piece is one that listens for the press: a disabled one holds no listener at all.
void DragPiece::listen(Piece& p, bool on) {
    if (on && !p.down && owner_.alive()) {
        // The listener captures the object's address, not the Piece, because pieces_ moves its
        // entries when it grows.
        const rt::DisplayObject* raw = p.object.get();
        p.down =
            p.object->on(rt::PointerType::Down, owner_, [this, raw](rt::PointerEvent& e) { press(raw, e); });
    } else if (!on && p.down) {
        p.object->off(rt::PointerType::Down, p.down);
        p.down = 0;
    }
}

void DragPiece::press(const rt::DisplayObject* object, rt::PointerEvent& event) {
    // A second finger neither drags nor takes the piece away from the first.
    if (!event.primary() || dragging_ || !owner_.alive()) return;
    auto* p = find(object);
    if (!p || !p->down) return;
    auto piece = p->object;
    p->x = piece->x();
    p->y = piece->y();
    p->scaleX = piece->scaleX();
    p->scaleY = piece->scaleY();
    p->hasHome = true;
    // The callback may change the pieces: only copies are used after it.
    auto onPickUp = p->onPickUp;
    if (onPickUp && !onPickUp(event)) return;
    // The callback may have removed this piece, started a drag or ended the owner, so all three
    // are checked again.
    if (dragging_ || !owner_.alive() || !find(object)) return;
    dragging_ = piece;
    if (auto* parent = piece->parent()) parent->setChildIndex(piece, parent->numChildren() - 1);
    piece->startDrag();
    up_ = rt_.stage->on(rt::PointerType::Up, owner_, [this](rt::PointerEvent& e) { release(e); });
    dragToken_ = owner_.token();
    // The callback clears its key first, so endDrag() does not try to forget the registration that
    // is just running.
    dragKey_ = owner_.adopt([this] {
        dragKey_ = 0;
        endDrag();
    });
}

void DragPiece::release(rt::PointerEvent& event) {
    if (!event.primary() || !dragging_) return;
    // This copy outlives endDrag(), which resets dragging_. With the drag already over, the
    // callback may put the piece back or clear the list.
    auto piece = dragging_;
    endDrag();
    auto* p = find(piece.get());
    auto onRelease = p ? p->onRelease : Release{};
    if (onRelease) onRelease(event);
}

void DragPiece::endDrag() {
    if (dragKey_) rt::forgetRegistration(dragToken_, dragKey_);
    dragKey_ = 0;
    if (up_) rt_.stage->off(rt::PointerType::Up, up_);
    up_ = 0;
    if (dragging_) dragging_->stopDrag();
    dragging_.reset();
}

// Restores position and scale only; the place among the parent's children, changed by the pick-up,
// stays at the front.
void DragPiece::putBack(const rt::DisplayObjectPtr& piece) {
    const auto* p = piece ? find(piece.get()) : nullptr;
    if (!p || !p->hasHome) return;
    piece->setPosition(p->x, p->y);
    piece->setScaleX(p->scaleX);
    piece->setScaleY(p->scaleY);
}

void DragPiece::setEnabled(const rt::DisplayObjectPtr& piece, bool enabled) {
    if (auto* p = piece ? find(piece.get()) : nullptr) listen(*p, enabled);
}

void DragPiece::setAllEnabled(bool enabled) {
    for (auto& p : pieces_) listen(p, enabled);
}

bool DragPiece::enabled(const rt::DisplayObjectPtr& piece) const {
    const auto* p = piece ? find(piece.get()) : nullptr;
    return p && p->down;
}

void DragPiece::cancel() {
    endDrag();
}

void DragPiece::clear() {
    endDrag();
    // The listener ids live in the entries, so the listeners go before the list is emptied.
    for (auto& p : pieces_) listen(p, false);
    pieces_.clear();
}
