#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "runtime/core/log.h"
#include "runtime/core/owner.h"
#include "runtime/display/display_object.h"

namespace rt {

enum class Ease {
    Linear,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    SineIn,
    SineOut,
    SineInOut,
    BackIn,
    BackOut,
    BounceOut,
    ElasticOut
};

double applyEase(Ease ease, double t);

struct TweenProps {
    std::optional<double> x{}, y{}, scaleX{}, scaleY{}, alpha{}, rotation{};
};

struct TweenOptions {
    double delay = 0;  // seconds
    int repeat = 0;    // further passes after the first; -1 repeats for ever
    Ease ease = Ease::QuadOut;
    std::function<void()> onComplete{};
};

using TweenId = std::uint64_t;

// Tweens of display properties, advanced by elapsed time once a tick.
class Tweens {
  public:
    // From the current values (taken when the delay has passed) to `props`.
    TweenId to(Owner& owner, const DisplayObjectPtr& target, double seconds, TweenProps props,
               TweenOptions options = {});
    // From `props` (applied at once) to the values the target has now.
    TweenId from(Owner& owner, const DisplayObjectPtr& target, double seconds, TweenProps props,
                 TweenOptions options = {});
    // Stops every tween of the target where it stands; none of them completes.
    void killTweensOf(const DisplayObject* target);
    void kill(TweenId id);
    bool active(TweenId id) const { return tweens_.count(id) != 0; }
    bool isTweening(const DisplayObject* target) const;
    std::size_t size() const { return tweens_.size(); }

    void update(double elapsedMs, Log& log);

  private:
    struct Tween {
        std::weak_ptr<DisplayObject> target;
        const DisplayObject* raw = nullptr;
        OwnerToken owner;
        std::uint64_t ownerKey = 0;
        double duration = 0, delay = 0, elapsed = 0;
        int repeat = 0;
        Ease ease = Ease::QuadOut;
        TweenProps start, end;
        bool started = false;
        std::function<void()> onComplete;
    };
    TweenId add(Owner& owner, const DisplayObjectPtr& target, double seconds, TweenProps start,
                TweenProps end, bool startKnown, TweenOptions options);
    static void apply(DisplayObject& o, const TweenProps& start, const TweenProps& end, double k);
    static TweenProps current(const DisplayObject& o, const TweenProps& like);

    std::map<TweenId, Tween> tweens_;
    TweenId nextId_ = 1;
    Lifeline lifeline_;
};

}  // namespace rt
