#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/listeners.h"
#include "runtime/core/log.h"
#include "runtime/display/clip.h"

namespace rt {

// Lifecycle events the backends send on the stage.
inline constexpr const char* kActivateEvent = "activate";
inline constexpr const char* kDeactivateEvent = "deactivate";
inline constexpr const char* kBackKeyEvent = "backKey";

// The root of the display tree and the app-wide hub of plain named events.
class Stage : public Container {
  public:
    static std::shared_ptr<Stage> create(double width, double height, Log& log);

    double stageWidth() const { return width_; }
    double stageHeight() const { return height_; }
    double frameRate() const { return frameRate_; }
    void setFrameRate(double fps) {
        if (fps > 0) frameRate_ = fps;
    }

    // Plain events. The dispatch rule is that of ListenerList: exactly the listeners registered when the
    // dispatch began, in registration order.
    ListenerId addEventListener(const std::string& event, Owner& owner, std::function<void()> fn);
    void removeEventListener(const std::string& event, ListenerId id);
    void dispatchEvent(const std::string& event);
    bool hasEventListener(const std::string& event) const;

    // Per-frame listeners, run once a tick after the timelines have moved.
    ListenerId onEnterFrame(Owner& owner, std::function<void()> fn);
    void offEnterFrame(ListenerId id);
    void dispatchEnterFrame();

    // Moves every playing clip on stage one frame; clips made during this step wait for the next tick.
    void advanceTimelines();

    // Pointer input in stage coordinates.
    void pointerDown(Point p, int pointerId = 0);
    void pointerMove(Point p, int pointerId = 0);
    void pointerUp(Point p, int pointerId = 0);
    // The topmost visible, input-enabled object under the point; the stage itself when there is none.
    DisplayObject* targetAt(Point p);
    // A pending tap of that pointer will not be delivered (a scroller that started moving).
    void cancelTap(int pointerId = 0);
    std::optional<Point> pointerPosition() const { return pointer_; }

    void beginDrag(DisplayObject& object, bool lockCenter, std::optional<Rect> bounds);
    void endDrag(DisplayObject* object);
    DisplayObject* dragged() const { return drag_ ? drag_->object.lock().get() : nullptr; }

    // Called when an object leaves the stage tree.
    void forget(DisplayObject& object);

    Rect localBounds() const override { return {0, 0, width_, height_}; }
    Log& log() { return log_; }

  private:
    Stage(double w, double h, Log& log) : width_(w), height_(h), log_(log) {}
    void deliver(PointerType type, DisplayObject* target, Point p, int pointerId);
    void moveDragged(Point p);

    double width_, height_;
    double frameRate_ = 60;
    Log& log_;
    std::map<std::string, ListenerList<>> events_;
    ListenerList<> enterFrame_;

    struct Drag {
        std::weak_ptr<DisplayObject> object;
        Point offset;
        std::optional<Rect> bounds;
    };
    std::optional<Drag> drag_;
    std::map<int, std::weak_ptr<DisplayObject>> downTargets_;
    std::optional<Point> pointer_;
    std::vector<std::shared_ptr<Clip>> clips_;  // kept between ticks for its capacity
};

using StagePtr = std::shared_ptr<Stage>;

}  // namespace rt
