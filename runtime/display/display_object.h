#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "runtime/core/listeners.h"
#include "runtime/display/geometry.h"

namespace rt {

class Container;
class Stage;

enum class PointerType { Down, Up, Move, Tap };

struct PointerEvent {
    PointerType type = PointerType::Down;
    Point stage;        // the pointer in stage coordinates
    int pointerId = 0;  // 0 is the primary pointer
    class DisplayObject* target = nullptr;
    class DisplayObject* currentTarget = nullptr;
    bool propagationStopped = false;

    bool primary() const { return pointerId == 0; }
    void stopPropagation() { propagationStopped = true; }
};

using PointerListener = std::function<void(PointerEvent&)>;

// A number never handed out before, for telling objects and their drawn content apart across frames (an
// address can be reused once an object is gone).
inline std::uint64_t nextDisplayStamp() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// A node of the display tree. Objects are shared: whoever holds a pointer keeps the object alive, and a
// parent holds its children.
class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
  public:
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    double x() const { return x_; }
    double y() const { return y_; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    double rotation() const { return rotation_; }
    double alpha() const { return alpha_; }
    bool visible() const { return visible_; }
    void setX(double v) {
        touch();
        x_ = v;
    }
    void setY(double v) {
        touch();
        y_ = v;
    }
    void setPosition(double x, double y) {
        touch();
        x_ = x;
        y_ = y;
    }
    void setScaleX(double v) {
        touch();
        scaleX_ = v;
    }
    void setScaleY(double v) {
        touch();
        scaleY_ = v;
    }
    void setScale(double v) {
        touch();
        scaleX_ = scaleY_ = v;
    }
    // Kept in -180..180, as angles are read back.
    void setRotation(double degrees);
    void setAlpha(double v) {
        touch();
        alpha_ = v;
    }
    void setVisible(bool v) { visible_ = v; }

    // Size of the current content in the parent's coordinates; setting it changes the scale.
    double width() const;
    double height() const;
    void setWidth(double w);
    void setHeight(double h);

    const ColorTransform& colorTransform() const { return color_; }
    void setColorTransform(const ColorTransform& c) { color_ = c; }

    // Input: a disabled object is never a pointer target (input passes to what lies below), and with
    // children disabled the object takes the hits of its whole content as its own.
    bool mouseEnabled() const { return mouseEnabled_; }
    bool mouseChildren() const { return mouseChildren_; }
    void setMouseEnabled(bool v) { mouseEnabled_ = v; }
    void setMouseChildren(bool v) { mouseChildren_ = v; }
    void setInputPassThrough(bool pass) { mouseEnabled_ = mouseChildren_ = !pass; }

    Container* parent() const { return parent_; }
    Stage* stage() const;
    bool onStage() const { return stage() != nullptr; }
    std::shared_ptr<DisplayObject> self() { return shared_from_this(); }
    // Unique to this object for the life of the process.
    std::uint64_t serial() const { return serial_; }

    // Local to parent.
    Matrix matrix() const { return Matrix::fromTransform(x_, y_, scaleX_, scaleY_, rotation_); }
    // Local to stage (or to the topmost ancestor when not on stage).
    Matrix concatenatedMatrix() const;
    Point localToGlobal(Point p) const { return concatenatedMatrix().apply(p); }
    Point globalToLocal(Point p) const { return concatenatedMatrix().inverted().apply(p); }

    // Bounds of the content in the object's own coordinates.
    virtual Rect localBounds() const = 0;
    // Bounds in the coordinates of `space` (nullptr: the stage).
    Rect boundsIn(const DisplayObject* space) const;
    // Bounding boxes in stage space overlap.
    bool hitTestObject(const DisplayObject& other) const;
    // The stage point lies within the bounds of visible content.
    bool hitTestPoint(Point stagePoint) const;

    // Pointer listeners; events bubble from the target up through its ancestors.
    ListenerId on(PointerType type, Owner& owner, PointerListener fn);
    void off(PointerType type, ListenerId id);
    bool hasListeners(PointerType type) const;
    void dispatchPointer(PointerEvent& event);

    // Dragging by the primary pointer, optionally held inside bounds given in the parent's coordinates.
    void startDrag(bool lockCenter = false, std::optional<Rect> bounds = std::nullopt);
    void stopDrag();

    // Whether code has set the transform (timeline keyframes then leave the object alone).
    bool scripted() const { return scripted_; }
    // The timeline placement this object was made for, -1 when the app added it.
    int placement() const { return placement_; }
    void setPlacement(int index) { placement_ = index; }
    // Transform set by a timeline, which does not count as scripted.
    void applyTimelineTransform(double x, double y, double sx, double sy, double rot, double alpha);

    virtual bool isContainer() const { return false; }
    virtual void visit(const std::function<void(DisplayObject&)>& fn) { fn(*this); }

  protected:
    DisplayObject() = default;

  private:
    friend class Container;
    void touch() { scripted_ = true; }

    std::uint64_t serial_ = nextDisplayStamp();
    std::string name_;
    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool visible_ = true;
    bool mouseEnabled_ = true;
    bool mouseChildren_ = true;
    bool scripted_ = false;
    int placement_ = -1;
    ColorTransform color_;
    Container* parent_ = nullptr;
    std::unique_ptr<std::map<PointerType, ListenerList<PointerEvent&>>> listeners_;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

}  // namespace rt
