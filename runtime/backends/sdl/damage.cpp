/*
 * Collects the changed parts of a target as a short list of rects that do not overlap. Each new
 * rect is clipped and merged with those it meets, and when the list is too long the cheapest pair
 * is joined until it fits.
 */
#include "runtime/backends/sdl/damage.h"

namespace rt::render {

namespace {

long long area(const SDL_Rect& r) {
    return static_cast<long long>(r.w) * r.h;
}

}  // namespace

void Damage::add(SDL_Rect r, const SDL_Rect& target) {
    if (!SDL_IntersectRect(&r, &target, &r)) return;
    insert(r);
    // Each round takes out two rects and puts back one at most, so the loop ends.
    while (rects_.size() > kMaxRects) {
        std::size_t a = 0, b = 1;
        long long best = -1;
        for (std::size_t i = 0; i < rects_.size(); ++i)
            for (std::size_t j = i + 1; j < rects_.size(); ++j) {
                SDL_Rect u;
                SDL_UnionRect(&rects_[i], &rects_[j], &u);
                // Two 10x10 squares with a gap of 10 between them have a 30x10 union, so the waste
                // is 300 - 200 = 100.
                long long waste = area(u) - area(rects_[i]) - area(rects_[j]);
                if (best < 0 || waste < best) {
                    best = waste;
                    a = i;
                    b = j;
                }
            }
        SDL_Rect u;
        SDL_UnionRect(&rects_[a], &rects_[b], &u);
        // b is greater than a, so erasing it first keeps index a valid.
        rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(b));
        rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(a));
        insert(u);
    }
}

std::size_t Damage::pixels() const {
    std::size_t n = 0;
    for (const auto& r : rects_) n += static_cast<std::size_t>(area(r));
    return n;
}

void Damage::insert(SDL_Rect r) {
    for (std::size_t i = 0; i < rects_.size();) {
        if (SDL_HasIntersection(&rects_[i], &r)) {
            SDL_UnionRect(&rects_[i], &r, &r);
            rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(i));
            // The grown rect may now reach rects already passed over, so the scan starts again.
            i = 0;
        } else {
            ++i;
        }
    }
    rects_.push_back(r);
}

}  // namespace rt::render
