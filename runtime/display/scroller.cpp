/*
 * Moves one content object inside its viewport in answer to touches, released momentum and
 * scrollTo() requests. A press is tracked until it passes the slop, then drags the content through
 * the resistance law; the release measures its speed and hands over to a coast, which the
 * per-frame step advances until both axes rest. mode_ says which of these owns the position, and
 * pointer_ is held only in Track and Drag. Both ends of the range are computed afresh from the
 * content's bounds and scale at each use, so content that grows or shrinks needs no notification.
 */
#include "runtime/display/scroller.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "runtime/display/scroll_clips.h"
#include "runtime/display/scroll_motion.h"

namespace rt {
namespace {

// In hit-area units: absorbs the rounding of scale products, so that content standing at an end
// does not count as overscrolled.
constexpr double kEndEpsilon = 1e-6;

double coord(Point p, int axis) {
    return axis == 0 ? p.x : p.y;
}

}  // namespace

std::shared_ptr<Scroller> Scroller::attach(Stage& stage, Tweens& tweens, Clock clockMs, ContainerPtr hitArea,
                                           DisplayObjectPtr content, Rect viewport, bool horizontal,
                                           bool vertical) {
    if (!hitArea || !content) throw std::invalid_argument("Scroller needs a hit area and a content");
    if (content->parent() != hitArea.get())
        throw std::invalid_argument("Scroller content must be a child of its hit area");
    if (!clockMs) throw std::invalid_argument("Scroller needs a clock");
    return std::shared_ptr<Scroller>(new Scroller(stage, tweens, std::move(clockMs), std::move(hitArea),
                                                  std::move(content), viewport, horizontal, vertical));
}

Scroller::Scroller(Stage& stage, Tweens& tweens, Clock clock, ContainerPtr hitArea, DisplayObjectPtr content,
                   Rect viewport, bool horizontal, bool vertical)
    : stage_(stage),
      tweens_(tweens),
      clock_(std::move(clock)),
      stageLife_(stage.self()),
      hitArea_(hitArea),
      content_(content),
      viewport_(viewport),
      bars_(tweens, *hitArea, viewport, horizontal, vertical) {
    axes_[0].enabled = horizontal;
    axes_[1].enabled = vertical;
    lastFrame_ = clock_();

    for (int i = 0; i < 2; ++i) {
        if (!axes_[i].enabled) continue;
        setPosition(*content, i, std::clamp(position(*content, i), lowEnd(*content, i), highEnd(i)));
    }
    drawBars();

    // The callbacks hold a bare this; detach(), which the destructor also runs, tears owner_ down
    // before that pointer dies.
    hitArea->on(PointerType::Down, owner_, [this](PointerEvent& e) { onDown(e); });
    stage.on(PointerType::Move, owner_, [this](PointerEvent& e) { onMove(e); });
    stage.on(PointerType::Up, owner_, [this](PointerEvent& e) { onUp(e); });
    stage.onEnterFrame(owner_, [this] { frame(); });

    scroll_clips::add(content, hitArea, viewport, this);
}

Scroller::~Scroller() {
    detach();
}

void Scroller::detach() {
    if (!attached_) return;
    attached_ = false;
    owner_.teardown();
    pointer_.reset();
    trail_.clear();
    mode_ = Mode::Idle;
    scroll_clips::remove(content_.lock().get(), this);
    bars_.remove(hitArea_.lock().get());
}

// --- geometry -------------------------------------------------------------------------------------------

double Scroller::highEnd(int axis) const {
    return axis == 0 ? viewport_.x : viewport_.y;
}

// Only the right or bottom bound counts, scaled into hit-area units. With the viewport at 10 and
// 300 wide, content reaching to 500 at scale 2 has an extent of 1000 and its low end at 10 - 700 =
// -690. Content that fits, or whose scale is zero, negative or NaN, gets low equal to high; low
// does not exceed high, as std::clamp requires.
double Scroller::lowEnd(const DisplayObject& content, int axis) const {
    double scale = axis == 0 ? content.scaleX() : content.scaleY();
    if (!(scale > 0)) return highEnd(axis);
    Rect b = content.localBounds();
    double extent = (axis == 0 ? b.right() : b.bottom()) * scale;
    double view = axis == 0 ? viewport_.width : viewport_.height;
    return highEnd(axis) - std::max(0.0, extent - view);
}

double Scroller::position(const DisplayObject& content, int axis) const {
    return axis == 0 ? content.x() : content.y();
}

void Scroller::setPosition(DisplayObject& content, int axis, double value) {
    if (axis == 0)
        content.setX(value);
    else
        content.setY(value);
}

bool Scroller::scrollable(const DisplayObject& content, int axis) const {
    return axes_[axis].enabled && lowEnd(content, axis) < highEnd(axis) - kEndEpsilon;
}

// Divides by the scale to get content units: in the example of lowEnd(), a position of -190 is
// scroll (10 + 190) / 2 = 100. Nothing is clamped, so overscrolled content reports values below 0
// or above the maximum.
double Scroller::scrollOf(int axis) const {
    auto content = content_.lock();
    if (!content) return 0;
    double scale = axis == 0 ? content->scaleX() : content->scaleY();
    if (scale == 0) return 0;
    return (highEnd(axis) - position(*content, axis)) / scale;
}

double Scroller::maxScrollOf(int axis) const {
    auto content = content_.lock();
    if (!content) return 0;
    double scale = axis == 0 ? content->scaleX() : content->scaleY();
    if (!(scale > 0)) return 0;
    return (highEnd(axis) - lowEnd(*content, axis)) / scale;
}

double Scroller::scrollX() const {
    return scrollOf(0);
}
double Scroller::scrollY() const {
    return scrollOf(1);
}
double Scroller::maxScrollX() const {
    return maxScrollOf(0);
}
double Scroller::maxScrollY() const {
    return maxScrollOf(1);
}

bool Scroller::moving() const {
    return mode_ == Mode::Drag || mode_ == Mode::Coast || mode_ == Mode::Animate;
}

// --- touches --------------------------------------------------------------------------------------------

void Scroller::onDown(PointerEvent& e) {
    if (!attached_ || paused_) return;
    auto hit = hitArea_.lock();
    auto content = content_.lock();
    if (!hit || !content) return;
    Point local = hit->globalToLocal(e.stage);
    if (!viewport_.contains(local)) {
        // Content outside the viewport is clipped away, so it takes no taps.
        for (DisplayObject* o = e.target; o; o = o->parent())
            if (o == content.get()) {
                stage_.cancelTap(e.pointerId);
                break;
            }
        return;
    }
    // Read before release() below, which may change the mode: the same pointer pressing again in
    // mid-drag must still count as a catch. A press on moving content loses its tap even when it
    // comes from a second finger that is then ignored.
    bool caught = moving();
    if (caught) stage_.cancelTap(e.pointerId);
    // A listener may have stopped the release on its way to the stage: the same pointer pressing again
    // means it was let go.
    if (pointer_ && *pointer_ == e.pointerId) release();
    if (pointer_) return;

    pointer_ = e.pointerId;
    trail_.start(clock_(), local);
    // With high at 0, content caught at 30 gets a raw origin of 60; moving the pointer 10 further
    // gives raw 70, which resist() turns into 35, so nothing jumps at the catch.
    for (int i = 0; i < 2; ++i) {
        Axis& a = axes_[i];
        a.velocity = 0;
        a.pointerOrigin = coord(local, i);
        // Where an unresisted drag would have put it, so that a caught overscroll continues smoothly.
        a.rawOrigin = scroll_motion::unresist(position(*content, i), lowEnd(*content, i), highEnd(i),
                                              kOverscrollResistance);
    }
    // Content caught in motion is already under the finger: it follows without waiting for the slop.
    mode_ = caught ? Mode::Drag : Mode::Track;
    if (caught) showBars();
}

void Scroller::onMove(PointerEvent& e) {
    if (!attached_ || !pointer_ || e.pointerId != *pointer_) return;
    auto hit = hitArea_.lock();
    if (!hit) return;
    follow(hit->globalToLocal(e.stage));
}

void Scroller::onUp(PointerEvent& e) {
    if (!attached_ || !pointer_ || e.pointerId != *pointer_) return;
    auto hit = hitArea_.lock();
    // The stage has settled the tap before Up arrives; a press still within the slop stays a tap.
    if (hit && mode_ == Mode::Drag) follow(hit->globalToLocal(e.stage));
    release();
}

void Scroller::follow(Point local) {
    auto content = content_.lock();
    if (!content) return;
    double now = clock_();
    trail_.add(now, local);

    if (mode_ == Mode::Track) {
        // Only scrollable axes count: sideways wandering on a vertical scroller does not cost the
        // tap. Offsets of 6 and 8 make 36 + 64 = 100, still within the slop of 10. Past it the
        // drag is measured from the press point, so the content takes up the slop distance at
        // once.
        double d2 = 0;
        for (int i = 0; i < 2; ++i)
            if (scrollable(*content, i)) {
                double d = coord(local, i) - axes_[i].pointerOrigin;
                d2 += d * d;
            }
        if (d2 <= kTapSlop * kTapSlop) return;
        mode_ = Mode::Drag;
        stage_.cancelTap(*pointer_);
        showBars();
    }
    if (mode_ != Mode::Drag) return;
    for (int i = 0; i < 2; ++i) {
        if (!scrollable(*content, i)) continue;
        const Axis& a = axes_[i];
        // Computed from the press each time, not added to the last position, so resistance is not
        // applied twice and a finger coming back retraces its path.
        double raw = a.rawOrigin + coord(local, i) - a.pointerOrigin;
        setPosition(*content, i,
                    scroll_motion::resist(raw, lowEnd(*content, i), highEnd(i), kOverscrollResistance));
    }
    drawBars();
}

void Scroller::release() {
    pointer_.reset();
    if (mode_ == Mode::Track) {
        mode_ = Mode::Idle;
        trail_.clear();
        return;
    }
    if (mode_ != Mode::Drag) return;
    auto content = content_.lock();
    if (!content) {
        mode_ = Mode::Idle;
        return;
    }
    auto speed = trail_.velocity(clock_());
    for (int i = 0; i < 2; ++i) {
        Axis& a = axes_[i];
        a.velocity = 0;
        if (!scrollable(*content, i) || !speed) continue;
        double v = coord(*speed, i);
        double p = position(*content, i);
        // Past an end the content moved at half the pointer's speed, so a pointer speed of 2
        // releases it at 1.
        if (p > highEnd(i) || p < lowEnd(*content, i)) v *= kOverscrollResistance;
        a.velocity = scroll_motion::flingSpeed(v);
    }
    trail_.clear();
    startCoast(*content);
}

// Expects the velocities to be set. An enabled axis takes part if it has speed or stands outside
// its range by more than the epsilon; with no such axis the coast ends here and the mode is Idle
// again.
void Scroller::startCoast(DisplayObject& content) {
    mode_ = Mode::Coast;
    lastFrame_ = clock_();
    bool any = false;
    for (int i = 0; i < 2; ++i) {
        Axis& a = axes_[i];
        double p = position(content, i);
        bool outside = p > highEnd(i) + kEndEpsilon || p < lowEnd(content, i) - kEndEpsilon;
        a.resting = !a.enabled || (a.velocity == 0 && !outside);
        if (a.resting) a.velocity = 0;
        any = any || !a.resting;
    }
    if (!any) settle();
}

void Scroller::settle() {
    mode_ = Mode::Idle;
    trail_.clear();
    bars_.hide(live());
}

void Scroller::frame() {
    if (!attached_) return;
    auto content = content_.lock();
    if (!content) return;
    double now = clock_();
    // A clock that steps back gives 0 rather than a negative step. lastFrame_ is updated in every
    // mode, so a long drag leaves no large dt behind.
    double dt = std::max(0.0, now - lastFrame_);
    lastFrame_ = now;

    switch (mode_) {
        case Mode::Track:
        case Mode::Drag:
            return;
        case Mode::Idle:
            // The content shrank, or was put outside its range: it comes back like a released drag.
            for (int i = 0; i < 2; ++i) axes_[i].velocity = 0;
            // Runs each idle frame: content in range settles again at once, content outside starts
            // springing on the next frame.
            startCoast(*content);
            return;
        case Mode::Animate: {
            double k = std::min(1.0, (now - animStart_) / kAnimationMs);
            double eased = applyEase(Ease::CubicOut, k);
            // The last step writes animTo itself, so no rounding remains. animTo was fixed at the
            // start; if the range has shrunk meanwhile, the idle step brings the content back
            // afterwards.
            for (int i = 0; i < 2; ++i) {
                const Axis& a = axes_[i];
                if (a.enabled)
                    setPosition(*content, i,
                                k >= 1 ? a.animTo : a.animFrom + (a.animTo - a.animFrom) * eased);
            }
            drawBars();
            if (k >= 1) settle();
            return;
        }
        case Mode::Coast: {
            bool all = true;
            for (int i = 0; i < 2; ++i) {
                Axis& a = axes_[i];
                if (a.resting) continue;
                scroll_motion::Step s = scroll_motion::coast(position(*content, i), a.velocity,
                                                             lowEnd(*content, i), highEnd(i), dt);
                setPosition(*content, i, s.p);
                a.velocity = s.v;
                a.resting = s.rest;
                all = all && s.rest;
            }
            drawBars();
            if (all) settle();
            return;
        }
    }
}

// --- programmatic scrolling ----------------------------------------------------------------------------

void Scroller::scrollTo(double x, double y, bool animated) {
    if (!live()) return;
    auto content = content_.lock();
    if (!content) return;
    // Frees the pointer first: onMove() and onUp() then ignore the finger, and both ways out below
    // leave Track or Drag.
    pointer_.reset();
    trail_.clear();

    bool changes = false;
    const double asked[2] = {x, y};
    for (int i = 0; i < 2; ++i) {
        Axis& a = axes_[i];
        a.velocity = 0;
        // The default for an axis that is disabled or asked for NaN or infinity: it stays where it
        // is.
        a.animFrom = a.animTo = position(*content, i);
        if (!a.enabled || !std::isfinite(asked[i])) continue;
        double scale = i == 0 ? content->scaleX() : content->scaleY();
        // Clamped in content units, then mapped to a position: 100 asked at scale 2 with the high
        // end at 10 gives 10 - 200 = -190.
        double target = std::clamp(asked[i], 0.0, maxScrollOf(i));
        a.animTo = scale > 0 ? highEnd(i) - target * scale : highEnd(i);
        changes = changes || a.animTo != a.animFrom;
    }

    // An animation with nothing to move would hold the mode for its whole duration, so it settles
    // at once.
    if (!animated || !changes) {
        for (int i = 0; i < 2; ++i)
            if (axes_[i].enabled) setPosition(*content, i, axes_[i].animTo);
        drawBars();
        settle();
        return;
    }
    mode_ = Mode::Animate;
    animStart_ = clock_();
    lastFrame_ = animStart_;
    showBars();
}

void Scroller::scrollToRight(bool animated) {
    scrollTo(maxScrollX(), scrollY(), animated);
}
void Scroller::scrollToOrigin(bool animated) {
    scrollTo(0, 0, animated);
}

void Scroller::pause() {
    if (!live() || paused_) return;
    paused_ = true;
    // Without a pointer, a coast or animation under way runs on; frame() does not look at paused_.
    if (!pointer_) return;
    pointer_.reset();
    trail_.clear();
    if (mode_ == Mode::Track) {
        mode_ = Mode::Idle;
    } else if (mode_ == Mode::Drag) {
        // Zero speed leaves only the spring: overscrolled content returns, content in range
        // settles.
        for (auto& a : axes_) a.velocity = 0;
        if (auto content = content_.lock()) startCoast(*content);
    }
}

void Scroller::resume() {
    paused_ = false;
}

// --- bars ----------------------------------------------------------------------------------------------

void Scroller::setBarsHidden(bool hidden) {
    if (!live() || hidden == bars_.hidden()) return;
    bars_.setHidden(hidden);
    if (!hidden && moving()) showBars();
}

ScrollSpans Scroller::spans(const DisplayObject& content) const {
    ScrollSpans spans;
    for (int i = 0; i < 2; ++i)
        spans[i] = {highEnd(i), lowEnd(content, i), position(content, i), scrollable(content, i)};
    return spans;
}

void Scroller::showBars() {
    if (!live()) return;
    if (auto content = content_.lock()) bars_.show(spans(*content));
}

void Scroller::drawBars() {
    if (auto content = content_.lock()) bars_.draw(spans(*content));
}

// --- clipping ------------------------------------------------------------------------------------------

std::optional<Rect> Scroller::clipOf(const DisplayObject& object) {
    return scroll_clips::clipOf(object);
}

std::optional<Rect> Scroller::inheritedClipOf(const DisplayObject& object) {
    return scroll_clips::inheritedClipOf(object);
}

}  // namespace rt
