/*
 * Lists what a frame draws, finds which pixels differ from the last drawn frame, and tells where
 * drawing can start in an area. collect() must come first, since the other steps read its records
 * and target; diff() then fills the damage, wholeTextures() widens it, and firstShown() skips what
 * is hidden under opaque fills. keep() comes after these, as it swaps the new records away to be
 * compared with next time.
 */
#include "runtime/backends/sdl/frame_records.h"

#include "runtime/backends/sdl/shape_cache.h"

namespace rt::render {

namespace {

// Rasterising may touch a pixel or so past the exact bounds.
constexpr int kBoundsPad = 2;

}  // namespace

void FrameRecords::collect(const Stage& stage, const SDL_Rect& target) {
    target_ = target;
    records_.clear();
    collect(stage, Matrix{}, ColorTransform{}, std::nullopt);
}

void FrameRecords::collect(const DisplayObject& o, const Matrix& parent, const ColorTransform& parentColour,
                           const std::optional<SDL_Rect>& outer) {
    std::optional<ColorTransform> shown = shownColour(o, parentColour);
    // Leaving here drops the object's whole subtree, not just the object.
    if (!shown) return;
    const ColorTransform& ct = *shown;
    Matrix m = parent * o.matrix();
    std::optional<SDL_Rect> inner = outer;
    if (!clipInside(o, clip_, log_, inner)) return;

    Record rec;
    if (const auto* shape = dynamic_cast<const Shape*>(&o)) {
        rec.kind = Kind::Shape;
        rec.content = shape->contentStamp();
        rec.exact = true;  // fills and solid triangles alike
        m = snapped(m);
        // Part of the comparison between frames, so a shape that switches between its texture and
        // direct drawing is damaged even if it has not moved.
        if (ShapeCache::rastered(*shape, m, ct)) rec.textured = shapes_.fromTexture(*shape, m, ct);
    } else if (const auto* text = dynamic_cast<const TextField*>(&o)) {
        rec.kind = Kind::Text;
        rec.content = text->contentStamp();
        // Text under any other matrix stays inexact, and wholeTextures() then widens the damage to
        // all of its bounds.
        if (unscaled(m)) {
            m = snapped(m);
            rec.exact = true;
        }
    } else if (dynamic_cast<const Bitmap*>(&o)) {
        rec.kind = Kind::Bitmap;  // a bitmap never changes its picture
    } else {
        // A container gets no record of its own; its children are visited in order, so later
        // records lie on top.
        if (o.isContainer())
            for (const auto& child : static_cast<const Container&>(o).children())
                collect(*child, m, ct, inner);
        return;
    }
    SDL_Rect b = pixelRect(m.applyToRect(o.localBounds()));
    b = {b.x - kBoundsPad, b.y - kBoundsPad, b.w + 2 * kBoundsPad, b.h + 2 * kBoundsPad};
    // An object wholly outside the target or its clip gets no record, so to diff() it looks as if
    // it had gone.
    if (!SDL_IntersectRect(&b, &target_, &b)) return;
    if (inner && !SDL_IntersectRect(&b, &*inner, &b)) return;
    rec.object = &o;
    rec.serial = o.serial();
    rec.m = m;
    rec.ct = ct;
    rec.clip = inner;
    rec.bounds = b;
    records_.push_back(rec);
}

bool FrameRecords::diff(Damage& damage) {
    std::size_t n = records_.size();
    // An unchanged frame ends here with no damage and without building the index.
    if (n == previous_.size()) {
        std::size_t i = 0;
        while (i < n && records_[i].drawsAsBefore(previous_[i])) ++i;
        if (i == n) return true;
    }
    previousIndex_.clear();
    for (std::size_t i = 0; i < previous_.size(); ++i) previousIndex_.emplace(previous_[i].serial, i);
    std::vector<bool> kept(previous_.size(), false);
    std::size_t last = 0;
    bool first = true;
    for (const auto& r : records_) {
        auto it = previousIndex_.find(r.serial);
        if (it == previousIndex_.end()) {
            damage.add(r.bounds, target_);
            continue;
        }
        std::size_t at = it->second;
        // Kept objects must appear at rising old indices. If A B C becomes A C B, the indices run
        // 0, 2, 1 and the drop to 1 gives false; damage added before that stays in the list.
        if (!first && at < last) return false;
        first = false;
        last = at;
        kept[at] = true;
        const Record& old = previous_[at];
        if (!r.drawsAsBefore(old)) {
            // The old place must be repainted without the object and the new one with it.
            damage.add(old.bounds, target_);
            damage.add(r.bounds, target_);
        }
    }
    for (std::size_t i = 0; i < previous_.size(); ++i)
        if (!kept[i]) damage.add(previous_[i].bounds, target_);
    return true;
}

void FrameRecords::wholeTextures(Damage& damage) const {
    // Taking in one record may make the damage touch another one already checked, so passes repeat
    // until nothing grows.
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& r : records_) {
            if (r.exact) continue;
            bool touched = false, inside = false;
            for (const auto& d : damage.rects()) {
                if (!SDL_HasIntersection(&r.bounds, &d)) continue;
                touched = true;
                SDL_Rect u;
                SDL_UnionRect(&r.bounds, &d, &u);
                // The union equals d only when the record lies wholly within d.
                inside = inside || sameRect(u, d);
            }
            if (touched && !inside) {
                // Added only after the loop over the rects has ended, because add() changes that
                // list.
                damage.add(r.bounds, target_);
                grew = true;
            }
        }
    }
}

bool FrameRecords::covers(const Record& r, const SDL_Rect& area) {
    if (r.kind != Kind::Shape || !axisAligned(r.m)) return false;
    const auto& shape = static_cast<const Shape&>(*r.object);
    if (!shape.lines().empty()) return false;
    if (r.clip) {
        SDL_Rect u;
        SDL_UnionRect(&*r.clip, &area, &u);
        // A union larger than the clip means part of the area lies outside it, where this record
        // draws nothing.
        if (!sameRect(u, *r.clip)) return false;
    }
    // Each opaque fill is cut out of what is left of the area, so several fills can cover it
    // together: for a 10x10 area, a 10x4 fill at the top leaves 10x6, and a second fill over that
    // leaves nothing.
    uncovered_.assign(1, area);
    for (const auto& item : shape.rects()) {
        if (!(item.rect.width > 0 && item.rect.height > 0)) continue;
        if (transformed(item.color, item.alpha, r.ct).a != 255) continue;
        SDL_Rect fill = pixelRect(r.m.applyToRect(item.rect));
        // A 6x6 fill in the middle of a 10x10 piece leaves four: 10x2 above and below, 2x6 left
        // and right.
        pieces_.clear();
        for (const auto& u : uncovered_) {
            SDL_Rect cut;
            if (!SDL_IntersectRect(&u, &fill, &cut)) {
                pieces_.push_back(u);
                continue;
            }
            // What of u lies above, below, left and right of the cut.
            if (cut.y > u.y) pieces_.push_back({u.x, u.y, u.w, cut.y - u.y});
            if (cut.y + cut.h < u.y + u.h)
                pieces_.push_back({u.x, cut.y + cut.h, u.w, u.y + u.h - cut.y - cut.h});
            if (cut.x > u.x) pieces_.push_back({u.x, cut.y, cut.x - u.x, cut.h});
            if (cut.x + cut.w < u.x + u.w)
                pieces_.push_back({cut.x + cut.w, cut.y, u.x + u.w - cut.x - cut.w, cut.h});
        }
        std::swap(uncovered_, pieces_);
        if (uncovered_.empty()) return true;
        // Giving up only means that more is drawn than needed, and it bounds the work for shapes
        // of many small fills.
        if (uncovered_.size() > 32) return false;
    }
    return false;
}

std::size_t FrameRecords::firstShown(const SDL_Rect& area) {
    // Runs from the top down, so the first hit hides the most, and the cheap bounds test spares
    // most calls of covers().
    for (std::size_t i = records_.size(); i-- > 0;)
        if (SDL_HasIntersection(&records_[i].bounds, &area) && covers(records_[i], area)) return i;
    return records_.size();
}

}  // namespace rt::render
