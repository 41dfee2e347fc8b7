#include "runtime/display/scroller.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

namespace rt {
namespace {

// Motion, in hit-area units and milliseconds. Both laws are integrated in closed form over whatever time
// a frame took, so 24 and 60 fps trace the same path.
constexpr double kFriction = 0.002;  // speed decays as e^(-k t): a fling travels its speed times 500 ms
constexpr double kSpring = 0.015;    // critically damped return to an end, settled in about half a second
constexpr double kStopSpeed = 0.02;  // below this a coast is over (a third of a pixel a frame at 60 fps)
constexpr double kRestDistance = 0.5;
constexpr double kMinFling = 0.05;  // slower releases are a placement, not a throw
constexpr double kMaxSpeed = 6;
constexpr double kEndEpsilon = 1e-6;

constexpr double kBarThickness = 4;
constexpr double kBarInset = 3;
constexpr double kBarMinLength = 16;
constexpr std::uint32_t kBarColor = 0x202020;
constexpr double kBarFill = 0.55;
constexpr double kBarFadeIn = 0.15;  // seconds
constexpr double kBarFadeOut = 0.4;
constexpr double kBarFadeOutDelay = 0.3;

struct Step {
    double p;
    double v;
    bool rest;
};

// One frame of coasting: momentum inside [low, high], the spring beyond it, switching at the crossings.
Step coast(double p, double v, double low, double high, double dt) {
    for (int pass = 0; pass < 4 && dt > 0; ++pass) {
        int side = p > high ? 1 : p < low ? -1 : (p >= high && v > 0) ? 1 : (p <= low && v < 0) ? -1 : 0;
        if (side != 0) {
            double edge = side > 0 ? high : low;
            double x = p - edge;
            double a = v + kSpring * x;
            double e = std::exp(-kSpring * dt);
            double nx = (x + a * dt) * e;
            if (nx * side < 0) {
                // Thrown back inside: it coasts on from the end with the speed it has there.
                double tc = -x / a;
                v = (v - kSpring * a * tc) * std::exp(-kSpring * tc);
                p = edge;
                dt -= tc;
                continue;
            }
            double nv = (v - kSpring * a * dt) * e;
            if (std::abs(nx) < kRestDistance && std::abs(nv) < kStopSpeed) return {edge, 0, true};
            return {edge + nx, nv, false};
        }
        if (std::abs(v) < kStopSpeed) return {p, 0, true};
        double e = std::exp(-kFriction * dt);
        double np = p + v * (1 - e) / kFriction;
        if (np > high || np < low) {
            double edge = np > high ? high : low;
            double q = 1 - (edge - p) * kFriction / v;
            double tc = q > 0 ? std::min(dt, -std::log(q) / kFriction) : dt;
            v *= std::exp(-kFriction * tc);
            p = edge;
            dt -= tc;
            continue;
        }
        v *= e;
        if (std::abs(v) < kStopSpeed) return {np, 0, true};
        return {np, v, false};
    }
    return {p, v, false};
}

double coord(Point p, int axis) {
    return axis == 0 ? p.x : p.y;
}

struct ClipEntry {
    std::weak_ptr<DisplayObject> content;
    std::weak_ptr<Container> hitArea;
    Rect viewport;
    const Scroller* scroller = nullptr;
};

// Never destroyed, so that a scroller outliving static destruction still finds it.
std::unordered_map<const DisplayObject*, ClipEntry>& clips() {
    static auto* registry = new std::unordered_map<const DisplayObject*, ClipEntry>();
    return *registry;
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
      viewport_(viewport) {
    axes_[0].enabled = horizontal;
    axes_[1].enabled = vertical;
    lastFrame_ = clock_();

    for (int i = 0; i < 2; ++i) {
        if (!axes_[i].enabled) continue;
        setPosition(*content, i, std::clamp(position(*content, i), lowEnd(*content, i), highEnd(i)));
        auto bar = Shape::create();
        bar->setName(i == 0 ? "scrollBarX" : "scrollBarY");
        bar->setMouseEnabled(false);
        bar->setAlpha(0);
        bar->setVisible(false);
        hitArea->addChild(bar);
        bars_[i] = std::move(bar);
    }
    drawBars();

    hitArea->on(PointerType::Down, owner_, [this](PointerEvent& e) { onDown(e); });
    stage.on(PointerType::Move, owner_, [this](PointerEvent& e) { onMove(e); });
    stage.on(PointerType::Up, owner_, [this](PointerEvent& e) { onUp(e); });
    stage.onEnterFrame(owner_, [this] { frame(); });

    clips()[content.get()] = ClipEntry{content, hitArea, viewport, this};
}

Scroller::~Scroller() {
    detach();
}

void Scroller::detach() {
    if (!attached_) return;
    attached_ = false;
    owner_.teardown();
    fadeOwner_.teardown();
    pointer_.reset();
    samples_.clear();
    mode_ = Mode::Idle;
    if (auto content = content_.lock()) {
        auto it = clips().find(content.get());
        if (it != clips().end() && it->second.scroller == this) clips().erase(it);
    } else {
        std::erase_if(clips(), [this](const auto& entry) { return entry.second.scroller == this; });
    }
    auto hit = hitArea_.lock();
    for (auto& bar : bars_) {
        if (bar && hit) hit->removeChild(bar);
        bar.reset();
    }
}

// --- geometry -------------------------------------------------------------------------------------------

double Scroller::highEnd(int axis) const {
    return axis == 0 ? viewport_.x : viewport_.y;
}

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
    bool caught = moving();
    if (caught) stage_.cancelTap(e.pointerId);
    // A listener may have stopped the release on its way to the stage: the same pointer pressing again
    // means it was let go.
    if (pointer_ && *pointer_ == e.pointerId) release();
    if (pointer_) return;

    pointer_ = e.pointerId;
    samples_.assign(1, Sample{clock_(), local});
    for (int i = 0; i < 2; ++i) {
        Axis& a = axes_[i];
        a.velocity = 0;
        a.pointerOrigin = coord(local, i);
        double p = position(*content, i), high = highEnd(i), low = lowEnd(*content, i);
        // Where an unresisted drag would have put it, so that a caught overscroll continues smoothly.
        if (p > high)
            a.rawOrigin = high + (p - high) / kOverscrollResistance;
        else if (p < low)
            a.rawOrigin = low + (p - low) / kOverscrollResistance;
        else
            a.rawOrigin = p;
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
    samples_.push_back({now, local});
    std::erase_if(samples_, [&](const Sample& s) { return s.time < now - 2 * kVelocityWindowMs; });

    if (mode_ == Mode::Track) {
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
        double raw = a.rawOrigin + coord(local, i) - a.pointerOrigin;
        double high = highEnd(i), low = lowEnd(*content, i);
        if (raw > high)
            raw = high + (raw - high) * kOverscrollResistance;
        else if (raw < low)
            raw = low + (raw - low) * kOverscrollResistance;
        setPosition(*content, i, raw);
    }
    drawBars();
}

void Scroller::release() {
    pointer_.reset();
    if (mode_ == Mode::Track) {
        mode_ = Mode::Idle;
        samples_.clear();
        return;
    }
    if (mode_ != Mode::Drag) return;
    auto content = content_.lock();
    if (!content) {
        mode_ = Mode::Idle;
        return;
    }
    double now = clock_();
    const Sample& last = samples_.back();
    auto first = std::find_if(samples_.begin(), samples_.end(),
                              [&](const Sample& s) { return s.time >= now - kVelocityWindowMs; });
    double span = first == samples_.end() ? 0 : last.time - first->time;
    for (int i = 0; i < 2; ++i) {
        Axis& a = axes_[i];
        a.velocity = 0;
        if (!scrollable(*content, i) || span <= 0) continue;
        double v = (coord(last.pointer, i) - coord(first->pointer, i)) / span;
        double p = position(*content, i);
        if (p > highEnd(i) || p < lowEnd(*content, i)) v *= kOverscrollResistance;
        v = std::clamp(v, -kMaxSpeed, kMaxSpeed);
        if (std::abs(v) >= kMinFling) a.velocity = v;
    }
    samples_.clear();
    startCoast(*content);
}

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
    samples_.clear();
    hideBars();
}

void Scroller::frame() {
    if (!attached_) return;
    auto content = content_.lock();
    if (!content) return;
    double now = clock_();
    double dt = std::max(0.0, now - lastFrame_);
    lastFrame_ = now;

    switch (mode_) {
        case Mode::Track:
        case Mode::Drag:
            return;
        case Mode::Idle:
            // The content shrank, or was put outside its range: it comes back like a released drag.
            for (int i = 0; i < 2; ++i) axes_[i].velocity = 0;
            startCoast(*content);
            return;
        case Mode::Animate: {
            double k = std::min(1.0, (now - animStart_) / kAnimationMs);
            double eased = applyEase(Ease::CubicOut, k);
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
                Step s = coast(position(*content, i), a.velocity, lowEnd(*content, i), highEnd(i), dt);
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
    pointer_.reset();
    samples_.clear();

    bool changes = false;
    const double asked[2] = {x, y};
    for (int i = 0; i < 2; ++i) {
        Axis& a = axes_[i];
        a.velocity = 0;
        a.animFrom = a.animTo = position(*content, i);
        if (!a.enabled || !std::isfinite(asked[i])) continue;
        double scale = i == 0 ? content->scaleX() : content->scaleY();
        double target = std::clamp(asked[i], 0.0, maxScrollOf(i));
        a.animTo = scale > 0 ? highEnd(i) - target * scale : highEnd(i);
        changes = changes || a.animTo != a.animFrom;
    }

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
    if (!pointer_) return;
    pointer_.reset();
    samples_.clear();
    if (mode_ == Mode::Track) {
        mode_ = Mode::Idle;
    } else if (mode_ == Mode::Drag) {
        for (auto& a : axes_) a.velocity = 0;
        if (auto content = content_.lock()) startCoast(*content);
    }
}

void Scroller::resume() {
    paused_ = false;
}

// --- bars ----------------------------------------------------------------------------------------------

void Scroller::setBarsHidden(bool hidden) {
    if (!live() || hidden == barsHidden_) return;
    barsHidden_ = hidden;
    if (hidden) {
        fadeOwner_.reset();
        barsShown_ = false;
        for (auto& bar : bars_)
            if (bar) {
                bar->setAlpha(0);
                bar->setVisible(false);
            }
    } else if (moving()) {
        showBars();
    }
}

void Scroller::showBars() {
    if (!live() || barsHidden_ || barsShown_) return;
    auto content = content_.lock();
    if (!content) return;
    barsShown_ = true;
    fadeOwner_.reset();
    drawBars();
    for (int i = 0; i < 2; ++i) {
        if (!bars_[i] || !scrollable(*content, i)) continue;
        bars_[i]->setVisible(true);
        TweenProps props;
        props.alpha = 1;
        tweens_.to(fadeOwner_, bars_[i], kBarFadeIn, props);
    }
}

void Scroller::hideBars() {
    if (!barsShown_) return;
    barsShown_ = false;
    if (!live()) return;
    fadeOwner_.reset();
    for (int i = 0; i < 2; ++i) {
        if (!bars_[i] || !bars_[i]->visible()) continue;
        TweenProps props;
        props.alpha = 0;
        TweenOptions options;
        options.delay = kBarFadeOutDelay;
        options.onComplete = [this, i] {
            if (attached_ && !barsShown_ && bars_[i]) bars_[i]->setVisible(false);
        };
        tweens_.to(fadeOwner_, bars_[i], kBarFadeOut, props, std::move(options));
    }
}

void Scroller::drawBars() {
    auto content = content_.lock();
    if (!content) return;
    for (int i = 0; i < 2; ++i) {
        auto& bar = bars_[i];
        if (!bar) continue;
        bar->clear();
        double view = i == 0 ? viewport_.width : viewport_.height;
        double track = view - 2 * kBarInset;
        if (track <= 0) continue;
        double high = highEnd(i), low = lowEnd(*content, i), p = position(*content, i);
        double range = high - low;
        double length = range > 0 ? std::max(kBarMinLength, track * view / (view + range)) : track;
        // Past an end the bar is squeezed against that end of its track.
        double over = p > high ? p - high : p < low ? low - p : 0;
        length = std::clamp(length - over, kBarThickness, track);
        double share = range > 0 ? std::clamp((high - p) / range, 0.0, 1.0) : 0;
        double along = highEnd(i) + kBarInset + (track - length) * share;
        if (i == 0)
            bar->fillRect(along, viewport_.bottom() - kBarInset - kBarThickness, length, kBarThickness,
                          kBarColor, kBarFill);
        else
            bar->fillRect(viewport_.right() - kBarInset - kBarThickness, along, kBarThickness, length,
                          kBarColor, kBarFill);
    }
}

// --- clipping ------------------------------------------------------------------------------------------

std::optional<Rect> Scroller::clipOf(const DisplayObject& object) {
    auto it = clips().find(&object);
    if (it == clips().end()) return std::nullopt;
    auto content = it->second.content.lock();
    auto hit = it->second.hitArea.lock();
    // A stale entry (an object reborn at the same address) or content moved out of its hit area.
    if (content.get() != &object || !hit || content->parent() != hit.get()) return std::nullopt;
    return hit->concatenatedMatrix().applyToRect(it->second.viewport);
}

std::optional<Rect> Scroller::inheritedClipOf(const DisplayObject& object) {
    std::optional<Rect> clip;
    for (const DisplayObject* o = &object; o; o = o->parent()) {
        auto own = clipOf(*o);
        if (!own) continue;
        if (!clip) {
            clip = own;
            continue;
        }
        double left = std::max(clip->x, own->x), top = std::max(clip->y, own->y);
        double right = std::min(clip->right(), own->right()),
               bottom = std::min(clip->bottom(), own->bottom());
        clip = Rect{left, top, std::max(0.0, right - left), std::max(0.0, bottom - top)};
    }
    return clip;
}

}  // namespace rt
