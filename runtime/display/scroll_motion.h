#pragma once

namespace rt::scroll_motion {

// Motion of one scroll axis, in hit-area units and milliseconds, free of the display tree. Positions are
// the content's: `high` is scroll 0 and `low` the far end, so scrolling on moves the content down from
// `high` towards `low`.

struct Step {
    double p;
    double v;
    bool rest;
};

// One frame of coasting: momentum inside [low, high], the spring beyond it, switching at the crossings.
Step coast(double p, double v, double low, double high, double dt);

// The speed a release throws the content with, from the pointer's measured speed: capped, and 0 for
// releases too slow to be a throw.
double flingSpeed(double measured);

// Where a drag that would put the content at `raw` puts it: past an end only `share` of the pointer's
// movement counts.
double resist(double raw, double low, double high, double share);
// The inverse: where an unresisted drag would have put content that stands at `p`.
double unresist(double p, double low, double high, double share);

}  // namespace rt::scroll_motion
