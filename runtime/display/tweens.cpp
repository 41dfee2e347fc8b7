/*
 * Moves display properties from start to end values over elapsed time. The calls to and from both
 * register a tween through add, which ties it to its owner, and update then steps it by easing its
 * progress and mixing the two value sets. With to the start values stay open until the delay has
 * passed, while from fixes both ends at once. All times are held in milliseconds, although callers
 * pass seconds.
 */
#include "runtime/display/tweens.h"

#include <cmath>
#include <vector>

namespace rt {

// Expects progress t from 0 to 1, and each curve runs from 0 to 1 over that range. Values between
// can leave it: BackIn at t = 0.5 gives about -0.088, so a property first moves away from its end
// value.
double applyEase(Ease ease, double t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::QuadIn:
            return t * t;
        case Ease::QuadOut:
            return t * (2 - t);
        case Ease::QuadInOut:
            return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::CubicIn:
            return t * t * t;
        case Ease::CubicOut: {
            double u = t - 1;
            return u * u * u + 1;
        }
        case Ease::CubicInOut:
            return t < 0.5 ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
        case Ease::SineIn:
            return 1 - std::cos(t * M_PI / 2);
        case Ease::SineOut:
            return std::sin(t * M_PI / 2);
        case Ease::SineInOut:
            return -(std::cos(M_PI * t) - 1) / 2;
        case Ease::BackIn: {
            const double s = 1.70158;
            return t * t * ((s + 1) * t - s);
        }
        case Ease::BackOut: {
            const double s = 1.70158;
            double u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        case Ease::BounceOut: {
            // Four parabolas joined where they reach 1. As 7.5625 is 2.75 squared, the first hits
            // 1 at t = 1 / 2.75; the second dips to 0.75 at t = 1.5 / 2.75 and climbs back to 1.
            if (t < 1 / 2.75) return 7.5625 * t * t;
            if (t < 2 / 2.75) {
                t -= 1.5 / 2.75;
                return 7.5625 * t * t + 0.75;
            }
            if (t < 2.5 / 2.75) {
                t -= 2.25 / 2.75;
                return 7.5625 * t * t + 0.9375;
            }
            t -= 2.625 / 2.75;
            return 7.5625 * t * t + 0.984375;
        }
        case Ease::ElasticOut:
            // At t = 1 the formula would give about 1.0005, so the ends are returned as they are.
            if (t <= 0 || t >= 1) return t;
            return std::pow(2, -10 * t) * std::sin((t * 10 - 0.75) * (2 * M_PI / 3)) + 1;
    }
    return t;
}

// Fills exactly the properties set in like. This keeps the start and end sets matched, which apply
// needs because it dereferences the start value of each property set in the end.
TweenProps Tweens::current(const DisplayObject& o, const TweenProps& like) {
    TweenProps p;
    if (like.x) p.x = o.x();
    if (like.y) p.y = o.y();
    if (like.scaleX) p.scaleX = o.scaleX();
    if (like.scaleY) p.scaleY = o.scaleY();
    if (like.alpha) p.alpha = o.alpha();
    if (like.rotation) p.rotation = o.rotation();
    return p;
}

void Tweens::apply(DisplayObject& o, const TweenProps& s, const TweenProps& e, double k) {
    // From k = 1 on, b itself is returned, because a + (b - a) can miss b by a rounding error.
    auto mix = [k](double a, double b) { return k >= 1 ? b : a + (b - a) * k; };
    if (e.x) o.setX(mix(*s.x, *e.x));
    if (e.y) o.setY(mix(*s.y, *e.y));
    if (e.scaleX) o.setScaleX(mix(*s.scaleX, *e.scaleX));
    if (e.scaleY) o.setScaleY(mix(*s.scaleY, *e.scaleY));
    if (e.alpha) o.setAlpha(mix(*s.alpha, *e.alpha));
    if (e.rotation) o.setRotation(mix(*s.rotation, *e.rotation));
}

TweenId Tweens::to(Owner& owner, const DisplayObjectPtr& target, double seconds, TweenProps props,
                   TweenOptions options) {
    return add(owner, target, seconds, {}, props, false, std::move(options));
}

TweenId Tweens::from(Owner& owner, const DisplayObjectPtr& target, double seconds, TweenProps props,
                     TweenOptions options) {
    if (!target || !owner.alive()) return 0;
    // The end values must be read before the next line overwrites them, or the tween would run
    // from props to props.
    TweenProps end = current(*target, props);
    apply(*target, props, props, 1);
    return add(owner, target, seconds, props, end, true, std::move(options));
}

TweenId Tweens::add(Owner& owner, const DisplayObjectPtr& target, double seconds, TweenProps start,
                    TweenProps end, bool startKnown, TweenOptions options) {
    if (!target || !owner.alive()) return 0;
    // Ids start at 1, so the 0 returned above means that no tween was made.
    TweenId id = nextId_++;
    Tween t;
    t.target = target;
    t.raw = target.get();
    t.owner = owner.token();
    // When the owner goes, this callback erases the tween. The owner may outlive this object, so
    // the lifeline is tested before tweens_ is touched.
    t.ownerKey = owner.adopt([this, life = lifeline_.watch(), id] {
        if (!life.expired()) tweens_.erase(id);
    });
    // Negative times become 0. A zero duration lands on the end values in the first update that
    // reaches the delay.
    t.duration = std::max(0.0, seconds) * 1000;
    t.delay = std::max(0.0, options.delay) * 1000;
    t.repeat = options.repeat;
    t.ease = options.ease;
    t.start = start;
    t.end = end;
    t.started = startKnown;
    t.onComplete = std::move(options.onComplete);
    tweens_.emplace(id, std::move(t));
    return id;
}

void Tweens::kill(TweenId id) {
    auto it = tweens_.find(id);
    if (it == tweens_.end()) return;
    forgetRegistration(it->second.owner, it->second.ownerKey);
    tweens_.erase(it);
}

void Tweens::killTweensOf(const DisplayObject* target) {
    for (auto it = tweens_.begin(); it != tweens_.end();) {
        // The raw pointer serves only for comparison and is never dereferenced; update reaches the
        // object through the weak pointer.
        if (it->second.raw == target) {
            forgetRegistration(it->second.owner, it->second.ownerKey);
            it = tweens_.erase(it);
        } else {
            ++it;
        }
    }
}

bool Tweens::isTweening(const DisplayObject* target) const {
    for (const auto& [id, t] : tweens_)
        if (t.raw == target) return true;
    return false;
}

void Tweens::update(double elapsedMs, Log& log) {
    // Tweens started by a callback of this step begin moving on the next one.
    std::vector<TweenId> ids;
    ids.reserve(tweens_.size());
    for (const auto& [id, t] : tweens_) ids.push_back(id);
    for (TweenId id : ids) {
        auto it = tweens_.find(id);
        // A completion callback earlier in this loop may have killed this tween, so each id is
        // looked up afresh.
        if (it == tweens_.end()) continue;
        Tween& t = it->second;
        auto target = t.target.lock();
        if (!target || !isAlive(t.owner)) {
            forgetRegistration(t.owner, t.ownerKey);
            tweens_.erase(it);
            continue;
        }
        t.elapsed += elapsedMs;
        if (t.elapsed < t.delay) continue;
        if (!t.started) {
            t.start = current(*target, t.end);
            t.started = true;
        }
        // With a delay of 200, a duration of 500 and 450 elapsed, run is 250 and progress 0.5,
        // which QuadOut turns into 0.75.
        double run = t.elapsed - t.delay;
        if (t.duration > 0 && run < t.duration) {
            apply(*target, t.start, t.end, applyEase(t.ease, run / t.duration));
            continue;
        }
        apply(*target, t.start, t.end, 1);  // land exactly on the end values
        if (t.repeat != 0) {
            // A negative count is left alone and so never runs out.
            if (t.repeat > 0) --t.repeat;
            // Time past the end carries into the next pass: with a duration of 500, a run of 530
            // restarts 30 in. Adding the delay back keeps it from being waited for again, and the
            // start values stay those of the first pass.
            t.elapsed = t.delay + (t.duration > 0 ? std::fmod(run, t.duration) : 0);
            continue;
        }
        // The callback and owner are taken out first because erase destroys t. Erasing before the
        // call lets the callback see this tween as finished and start another on the same target.
        auto done = std::move(t.onComplete);
        auto owner = t.owner;
        forgetRegistration(t.owner, t.ownerKey);
        tweens_.erase(it);
        if (done && isAlive(owner)) guarded(log, "tween completion", done);
    }
}

}  // namespace rt
