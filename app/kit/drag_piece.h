#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "runtime/core/listeners.h"
#include "runtime/core/owner.h"
#include "runtime/display/display_object.h"

namespace rt {
class Runtime;
}

// Pieces the child drags with one finger: a press of the primary pointer on an enabled piece picks it
// up, lifts it to the front of its parent and drags it; the release, wherever it happens, is caught on
// the stage and judged once. Each piece remembers where it was picked up, to be put back there.
class DragPiece {
  public:
    // Asked at the press, after the home is remembered and before the drag starts (the piece may still
    // be moved here, say under the finger); false leaves the piece where it is, undragged.
    using PickUp = std::function<bool(rt::PointerEvent&)>;
    using Release = std::function<void(rt::PointerEvent&)>;

    DragPiece(rt::Runtime& rt, rt::Owner& owner);
    ~DragPiece();
    DragPiece(const DragPiece&) = delete;
    DragPiece& operator=(const DragPiece&) = delete;

    // Adds an enabled piece; adding one again replaces its callbacks.
    void add(const rt::DisplayObjectPtr& piece, PickUp onPickUp, Release onRelease);
    // Home position and scale of the last pick-up; nothing for a piece never picked up.
    void putBack(const rt::DisplayObjectPtr& piece);
    // A disabled piece cannot be picked up (it holds no listener); a drag under way goes on.
    void setEnabled(const rt::DisplayObjectPtr& piece, bool enabled);
    void setAllEnabled(bool enabled);
    bool enabled(const rt::DisplayObjectPtr& piece) const;
    // Ends a drag where the piece stands, without judging it.
    void cancel();
    // Cancels any drag and forgets every piece.
    void clear();

    rt::DisplayObjectPtr dragging() const { return dragging_; }
    std::size_t size() const { return pieces_.size(); }

  private:
    struct Piece {
        rt::DisplayObjectPtr object;
        PickUp onPickUp;
        Release onRelease;
        rt::ListenerId down = 0;  // set while enabled
        bool hasHome = false;
        double x = 0, y = 0, scaleX = 1, scaleY = 1;
    };
    Piece* find(const rt::DisplayObject* object);
    const Piece* find(const rt::DisplayObject* object) const;
    void listen(Piece& p, bool on);
    void press(const rt::DisplayObject* object, rt::PointerEvent& event);
    void release(rt::PointerEvent& event);
    void endDrag();

    rt::Runtime& rt_;
    rt::Owner& owner_;
    std::vector<Piece> pieces_;
    rt::DisplayObjectPtr dragging_;
    rt::ListenerId up_ = 0;
    // The owner's teardown ends a drag under way too.
    rt::OwnerToken dragToken_;
    std::uint64_t dragKey_ = 0;
};
