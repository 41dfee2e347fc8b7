#pragma once

#include <array>
#include <memory>

#include "runtime/core/owner.h"
#include "runtime/display/container.h"
#include "runtime/display/shape.h"
#include "runtime/display/tweens.h"

namespace rt {

// Where the content stands on one scroll axis, in hit-area units: `high` is scroll 0, `low` the far end.
struct ScrollSpan {
    double high = 0;
    double low = 0;
    double position = 0;
    bool scrollable = false;
};
using ScrollSpans = std::array<ScrollSpan, 2>;

// The bars of a Scroller: a thin shape per enabled axis, a child of the hit area, drawn to the content's
// place in its range and faded in while the content moves. The scroller says when; the bars keep their
// fade in their own Owner, so that a new fade replaces the one in flight.
class ScrollBars {
  public:
    ScrollBars(Tweens& tweens, Container& hitArea, Rect viewport, bool horizontal, bool vertical);
    ScrollBars(const ScrollBars&) = delete;
    ScrollBars& operator=(const ScrollBars&) = delete;

    // Cancels the fades and takes the bars out of the hit area, when there still is one; for good.
    void remove(Container* hitArea);

    void show(const ScrollSpans& spans);
    // Without `fade` (the stage is gone) the bars are only marked as no longer shown.
    void hide(bool fade);
    void draw(const ScrollSpans& spans);

    // Hiding puts the bars out at once; they stay out, whatever show() is asked, until unhidden.
    void setHidden(bool hidden);
    bool hidden() const { return hidden_; }

    // Null for a disabled axis, and for both once removed.
    std::shared_ptr<Shape> bar(int axis) const { return bars_[axis]; }

  private:
    Tweens& tweens_;
    Rect viewport_;
    std::array<std::shared_ptr<Shape>, 2> bars_;
    bool removed_ = false;
    bool hidden_ = false;
    bool shown_ = false;
    Owner fadeOwner_;  // the bar fade in flight, reset to replace it
};

}  // namespace rt
