#pragma once

#include <array>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>

#include "runtime/core/owner.h"
#include "runtime/display/pointer_trail.h"
#include "runtime/display/scroll_bars.h"
#include "runtime/display/shape.h"
#include "runtime/display/stage.h"
#include "runtime/display/tweens.h"

namespace rt {

// Kinetic scrolling of one content object inside a hit area.
//
// The content must be a direct child of the hit area; the viewport is a rectangle in the hit area's
// coordinates. The scroll position is the top-left corner of the visible window in the content's own
// coordinates, so with an unscaled content content.x == viewport.x - scrollX (and the same for y). The
// scroll range of an axis runs from 0 to the content's right (bottom) local bound minus the viewport
// size; content smaller than the viewport stays at 0. A disabled axis is never moved.
//
// Touches: a press inside the viewport that reaches the hit area (bubbling from the content) starts a
// drag; moves and the release are followed through the stage, so the pointer may leave the hit area. A
// listener that stops propagation of Down on the way up keeps the scroller out of that press. A tap is
// swallowed (Stage::cancelTap) once the drag has moved past kTapSlop, when the press caught the content
// in motion, and when the press lands on content outside the viewport (clipped away); a press on a
// resting scroller that rises without moving taps the button under it as usual.
//
// Clipping contract for renderers: while a scroller is attached, clipOf(content) gives the viewport in
// stage coordinates (or in those of the topmost ancestor when the hit area is off stage), recomputed
// from the hit area's current transform on every call. The content and everything inside it are drawn
// only within that rectangle; clips nest, so a renderer walking the tree intersects the clip of every
// object it enters (inheritedClipOf does that walk upwards for a single object). Objects without a clip
// get nullopt. Main thread only, like the rest of the display tree.
//
// Lifetime: everything the scroller registers (its pointer listeners, its per-frame step, the bar fades)
// belongs to its own Owner. detach() cancels all of it, removes the bars and the clip, and leaves the
// content where it was last drawn; afterwards no call of the scroller touches anything. Destruction
// detaches. Stage and tweens must outlive the attached scroller's use of them; once the stage is gone
// the scroller only detaches.
class Scroller {
  public:
    // Milliseconds on the clock that drives the stage; elapsed time, not frame counts, moves the content.
    using Clock = std::function<double()>;

    static constexpr double kTapSlop = 10;                // hit-area units a press may wander and still tap
    static constexpr double kVelocityWindowMs = 100;      // moves this recent set the release speed
    static constexpr double kOverscrollResistance = 0.5;  // share of the pointer's movement past an end
    static constexpr double kAnimationMs = 350;           // animated scrollTo

    // Throws std::invalid_argument when an object is missing or the content is not a child of hitArea.
    // The content is moved into the scroll range at once.
    static std::shared_ptr<Scroller> attach(Stage& stage, Tweens& tweens, Clock clockMs, ContainerPtr hitArea,
                                            DisplayObjectPtr content, Rect viewport, bool horizontal = true,
                                            bool vertical = false);

    // The same on a runtime (anything with `stage`, `tweens` and `now()`, as rt::Runtime has), which
    // display code cannot include.
    template <typename RuntimeT>
    requires requires(RuntimeT& r) {
        { *r.stage } -> std::convertible_to<Stage&>;
        { r.tweens } -> std::convertible_to<Tweens&>;
        { r.now() } -> std::convertible_to<double>;
    }
    static std::shared_ptr<Scroller> attach(RuntimeT& runtime, ContainerPtr hitArea, DisplayObjectPtr content,
                                            Rect viewport, bool horizontal = true, bool vertical = false) {
        return attach(
            *runtime.stage, runtime.tweens, [&runtime] { return static_cast<double>(runtime.now()); },
            std::move(hitArea), std::move(content), viewport, horizontal, vertical);
    }

    ~Scroller();
    Scroller(const Scroller&) = delete;
    Scroller& operator=(const Scroller&) = delete;

    void detach();
    bool attached() const { return attached_; }

    double scrollX() const;
    double scrollY() const;
    double maxScrollX() const;
    double maxScrollY() const;

    // Clamped to the range; a disabled axis keeps its position whatever is asked. Ends a drag in
    // progress (that pointer is ignored until it rises) and any motion.
    void scrollTo(double x, double y, bool animated = false);
    void scrollToRight(bool animated = false);
    void scrollToOrigin(bool animated = false);

    // Touches are ignored while paused; a drag in progress is let go without a fling, so the content
    // still settles inside its range. Programmatic scrolling keeps working.
    void pause();
    void resume();
    bool paused() const { return paused_; }

    // Hidden bars never show again until unhidden.
    void setBarsHidden(bool hidden);
    bool barsHidden() const { return bars_.hidden(); }

    // Dragging past the slop, coasting, bouncing back or animating.
    bool moving() const;
    bool dragging() const { return mode_ == Mode::Drag; }
    const Rect& viewport() const { return viewport_; }

    // The bar shapes (children of the hit area while attached), null for a disabled axis.
    std::shared_ptr<Shape> horizontalBar() const { return bars_.bar(0); }
    std::shared_ptr<Shape> verticalBar() const { return bars_.bar(1); }

    // The clip registered for exactly this object, see the contract above.
    static std::optional<Rect> clipOf(const DisplayObject& object);
    // The intersection of the clips of the object and its ancestors.
    static std::optional<Rect> inheritedClipOf(const DisplayObject& object);

  private:
    enum class Mode { Idle, Track, Drag, Coast, Animate };

    struct Axis {
        bool enabled = false;
        double velocity = 0;       // hit-area units per ms, of the content's position
        double pointerOrigin = 0;  // pointer at the press (or at the catch)
        double rawOrigin = 0;      // content position at the press, before resistance
        double animFrom = 0, animTo = 0;
        bool resting = true;
    };

    // Attached and its stage still there: only then may it use the stage, the tweens or the clock.
    bool live() const { return attached_ && !stageLife_.expired(); }

    Scroller(Stage& stage, Tweens& tweens, Clock clock, ContainerPtr hitArea, DisplayObjectPtr content,
             Rect viewport, bool horizontal, bool vertical);

    // Content positions (hit-area units) of the two ends of an axis: `high` is scroll 0.
    double highEnd(int axis) const;
    double lowEnd(const DisplayObject& content, int axis) const;
    double position(const DisplayObject& content, int axis) const;
    void setPosition(DisplayObject& content, int axis, double value);
    bool scrollable(const DisplayObject& content, int axis) const;
    double scrollOf(int axis) const;
    double maxScrollOf(int axis) const;
    ScrollSpans spans(const DisplayObject& content) const;

    void onDown(PointerEvent& event);
    void onMove(PointerEvent& event);
    void onUp(PointerEvent& event);
    void follow(Point local);
    void release();
    void startCoast(DisplayObject& content);
    void frame();
    void settle();

    void showBars();
    void drawBars();

    Stage& stage_;
    Tweens& tweens_;
    Clock clock_;
    std::weak_ptr<DisplayObject> stageLife_;
    std::weak_ptr<Container> hitArea_;
    std::weak_ptr<DisplayObject> content_;
    Rect viewport_;
    std::array<Axis, 2> axes_;
    ScrollBars bars_;

    Mode mode_ = Mode::Idle;
    std::optional<int> pointer_;
    PointerTrail trail_{kVelocityWindowMs};
    double lastFrame_ = 0;
    double animStart_ = 0;
    bool attached_ = true;
    bool paused_ = false;

    Owner owner_;  // listeners and the per-frame step
};

}  // namespace rt
