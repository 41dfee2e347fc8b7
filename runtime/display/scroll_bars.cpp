/*
 * Draws and fades up to two scroll bars that live as children of the hit area. show() draws them
 * and starts the fade in, draw() reshapes them as the content moves, and hide() fades them out
 * after a delay. shown_ makes repeated calls harmless, and each new fade first resets fadeOwner_
 * to replace the one in flight.
 */
#include "runtime/display/scroll_bars.h"

#include <algorithm>
#include <cstdint>

namespace rt {
namespace {

constexpr double kBarThickness = 4;
constexpr double kBarInset = 3;
constexpr double kBarMinLength = 16;
constexpr std::uint32_t kBarColor = 0x202020;
constexpr double kBarFill = 0.55;
constexpr double kBarFadeIn = 0.15;  // seconds
constexpr double kBarFadeOut = 0.4;
constexpr double kBarFadeOutDelay = 0.3;

}  // namespace

ScrollBars::ScrollBars(Tweens& tweens, Container& hitArea, Rect viewport, bool horizontal, bool vertical)
    : tweens_(tweens), viewport_(viewport) {
    const bool enabled[2] = {horizontal, vertical};
    for (int i = 0; i < 2; ++i) {
        if (!enabled[i]) continue;
        auto bar = Shape::create();
        bar->setName(i == 0 ? "scrollBarX" : "scrollBarY");
        // Keeps the bar from becoming the pointer target in place of the content under it.
        bar->setMouseEnabled(false);
        bar->setAlpha(0);
        bar->setVisible(false);
        hitArea.addChild(bar);
        bars_[i] = std::move(bar);
    }
}

void ScrollBars::remove(Container* hitArea) {
    removed_ = true;
    // The fades end before the bars are released.
    fadeOwner_.teardown();
    for (auto& bar : bars_) {
        if (bar && hitArea) hitArea->removeChild(bar);
        bar.reset();
    }
}

void ScrollBars::setHidden(bool hidden) {
    hidden_ = hidden;
    if (!hidden) return;
    // The fade is cancelled first, so that it cannot raise the alpha again after it is set to 0.
    fadeOwner_.reset();
    shown_ = false;
    for (auto& bar : bars_)
        if (bar) {
            bar->setAlpha(0);
            bar->setVisible(false);
        }
}

void ScrollBars::show(const ScrollSpans& spans) {
    // A second call while shown does not redraw; changes of position go through draw().
    if (hidden_ || shown_) return;
    shown_ = true;
    fadeOwner_.reset();
    draw(spans);
    for (int i = 0; i < 2; ++i) {
        if (!bars_[i] || !spans[i].scrollable) continue;
        bars_[i]->setVisible(true);
        TweenProps props;
        props.alpha = 1;
        tweens_.to(fadeOwner_, bars_[i], kBarFadeIn, props);
    }
}

void ScrollBars::hide(bool fade) {
    if (!shown_) return;
    shown_ = false;
    if (!fade) return;
    fadeOwner_.reset();
    for (int i = 0; i < 2; ++i) {
        if (!bars_[i] || !bars_[i]->visible()) continue;
        TweenProps props;
        props.alpha = 0;
        TweenOptions options;
        options.delay = kBarFadeOutDelay;
        options.onComplete = [this, i] {
            // The bars may have been shown again or removed during the delay and fade, so the
            // state is checked anew before the bar is switched off.
            if (!removed_ && !shown_ && bars_[i]) bars_[i]->setVisible(false);
        };
        tweens_.to(fadeOwner_, bars_[i], kBarFadeOut, props, std::move(options));
    }
}

void ScrollBars::draw(const ScrollSpans& spans) {
    for (int i = 0; i < 2; ++i) {
        auto& bar = bars_[i];
        if (!bar) continue;
        bar->clear();
        double view = i == 0 ? viewport_.width : viewport_.height;
        double track = view - 2 * kBarInset;
        // A viewport no longer than both insets leaves no room, and the bar stays cleared.
        if (track <= 0) continue;
        double high = spans[i].high, low = spans[i].low, p = spans[i].position;
        double range = high - low;
        // The bar takes the share of the track that the view takes of the whole content. View 100
        // and range 100 give a track of 94 and a length of 47.
        double length = range > 0 ? std::max(kBarMinLength, track * view / (view + range)) : track;
        // Past an end the bar is squeezed against that end of its track.
        double over = p > high ? p - high : p < low ? low - p : 0;
        // Pulling 20 past the end shortens that bar from 47 to 27. The squeeze may go below
        // kBarMinLength, down to kBarThickness.
        length = std::clamp(length - over, kBarThickness, track);
        // 0 at `high` and 1 at `low`. With high 0, low -100 and position -50 it is 0.5, so the bar
        // of 47 starts at 3 + 47 * 0.5 = 26.5.
        double share = range > 0 ? std::clamp((high - p) / range, 0.0, 1.0) : 0;
        double along = high + kBarInset + (track - length) * share;
        if (i == 0)
            bar->fillRect(along, viewport_.bottom() - kBarInset - kBarThickness, length, kBarThickness,
                          kBarColor, kBarFill);
        else
            bar->fillRect(viewport_.right() - kBarInset - kBarThickness, along, kBarThickness, length,
                          kBarColor, kBarFill);
    }
}

}  // namespace rt
