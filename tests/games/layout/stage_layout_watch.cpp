/*
 * Watches the stage frame by frame and checks each piece once it has come to rest: its place, the
 * fit of its caption and whether it stands out from what lies behind it. A frame collects the
 * pieces from the display tree, measures what each really draws and compares that with its track;
 * a move starts the count again and so leads to a new check. The same list, with its resting
 * flags, then goes to the cover watch. Faults gather under keys that keep repeats out, while
 * pieces that barely show stay provisional until the end.
 */
#include "tests/games/layout/stage_layout_watch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "runtime/display/clip.h"
#include "runtime/display/container.h"
#include "runtime/display/shape.h"
#include "tests/games/layout/rects.h"

namespace gametest {

namespace {

using rects::describe;
using rects::same;
using rects::unite;

// Length shared by two spans, negative when there is a gap: 0 to 10 and 8 to 20 give 2, 0 to 10
// and 15 to 20 give -5.
double overlap(double a0, double a1, double b0, double b1) {
    return std::min(a1, b1) - std::max(a0, b0);
}

// The scale a field's text is drawn at, and the type size in pixels, as the renderer takes them.
struct TextScale {
    int pixels;
    double k;  // pixels per local unit
};

TextScale textScale(const rt::TextField& f) {
    const rt::Matrix m = f.concatenatedMatrix();
    const double screen = std::sqrt(std::abs(m.a * m.d - m.b * m.c));
    const int pixels = std::max(1, static_cast<int>(std::lround(f.fontSize() * screen)));
    // The scale is taken back from the rounded size, so it can differ a little from the matrix.
    // Size 24 at scale 1.1 is 26.4, set as 26 pixels, which makes k about 1.083.
    return {pixels, pixels / f.fontSize()};
}

}  // namespace

// The cover watch measures through this object's drawn(), by a lambda that captures this, so a
// watch must stay where it was built and not be copied or moved.
StageLayoutWatch::StageLayoutWatch(rt::Stage& stage, std::set<std::string> named,
                                   const std::vector<StageCoverWatch::Exemption>& exemptions)
    : stage_(stage),
      named_(std::move(named)),
      covers_(
          stage, [this](const rt::DisplayObject& o) { return drawn(o); }, exemptions) {}

bool StageLayoutWatch::isButton(const rt::DisplayObject& o) const {
    return std::any_of(buttons_.begin(), buttons_.end(), [&](const auto& b) { return b.get() == &o; });
}

std::vector<rt::Rect> StageLayoutWatch::buttonRects() const {
    std::vector<rt::Rect> rects;
    for (const auto& b : buttons_) {
        if (!b || !b->onStage()) continue;
        bool shown = true;
        // A button is left out if it or anything holding it is hidden or nearly transparent, as
        // nothing can then lie under it.
        for (const rt::DisplayObject* o = b.get(); o; o = o->parent())
            if (!o->visible() || o->alpha() < 0.05) shown = false;
        if (shown) rects.push_back(b->boundsIn(nullptr));
    }
    return rects;
}

// What an object draws, in stage coordinates: shown parts only, a text by the line it sets.
rt::Rect StageLayoutWatch::drawn(const rt::DisplayObject& o) {
    // Looks at the object's own visibility and alpha, not its ancestors'; the walks that lead here
    // have already dealt with those.
    if (!o.visible() || o.alpha() < 0.05) return {};
    if (const auto* f = dynamic_cast<const rt::TextField*>(&o)) {
        if (f->text().empty()) return {};
        const TextScale s = textScale(*f);
        const rt::TextLine line = meter_.line(f->text(), s.pixels, f->bold());
        // The line is measured in pixels and divided by k into the field's own units. A line of
        // 120 pixels at k 1.5 is 80 units, and centred in a box of 200 it starts at 60. Capping at
        // the box means a text too long is not seen here but in checkCaption().
        const double w = std::min(line.width / s.k, f->boxWidth());
        const double h = std::min(line.height / s.k, f->boxHeight());
        const double x0 = f->align() == rt::TextAlign::Center  ? (f->boxWidth() - w) / 2
                          : f->align() == rt::TextAlign::Right ? f->boxWidth() - w
                                                               : 0;
        return f->concatenatedMatrix().applyToRect({x0, (f->boxHeight() - h) / 2, w, h});
    }
    if (const auto* s = dynamic_cast<const rt::Shape*>(&o)) {
        rt::BoundsBuilder bb;
        for (const auto& r : s->rects())
            if (r.alpha > 0.05) {
                bb.add({r.rect.x, r.rect.y});
                bb.add({r.rect.right(), r.rect.bottom()});
            }
        for (const auto& l : s->lines())
            if (l.alpha > 0.05) {
                bb.add(l.from);
                bb.add(l.to);
            }
        return bb.empty() ? rt::Rect{} : s->concatenatedMatrix().applyToRect(bb.rect());
    }
    if (const auto* c = dynamic_cast<const rt::Container*>(&o)) {
        rt::Rect r;
        for (const auto& child : c->children()) r = unite(r, drawn(*child));
        return r;
    }
    return o.boundsIn(nullptr);
}

void StageLayoutWatch::collect(rt::DisplayObject& o, double alpha, const std::string& path,
                               std::vector<Piece>& out) {
    if (!o.visible()) return;
    alpha *= o.alpha();
    if (alpha < 0.05 || isButton(o)) return;
    // An unnamed object takes its parent's path, so several pieces can share one label and with it
    // one fault of a kind.
    const std::string label = o.name().empty() ? path : (path.empty() ? o.name() : path + "/" + o.name());
    if (auto* f = dynamic_cast<rt::TextField*>(&o)) {
        // Type too small to read is still growing in (a bubble being blown), not yet shown.
        const bool readable = textScale(*f).pixels >= kReadablePixels;
        if (readable && f->text().find_first_not_of(" \t\n") != std::string::npos)
            out.push_back({&o, label + " \"" + f->text() + "\"", true});
        return;
    }
    const bool takesInput = o.hasListeners(rt::PointerType::Down) || o.hasListeners(rt::PointerType::Tap);
    // Pushed before its children are walked. The cover watch depends on this order to find the
    // innermost piece that holds another.
    if (takesInput || named_.count(o.name())) out.push_back({&o, label, false});
    if (const auto* c = dynamic_cast<const rt::Container*>(&o)) {
        const auto children = c->children();
        for (const auto& child : children) collect(*child, alpha, label, out);
    }
}

void StageLayoutWatch::frame() {
    ++frame_;
    if (paused_) {
        // Dropping the tracks makes each piece rest its full time again after the pause, so
        // nothing is judged on frames from before it.
        tracks_.clear();
        covers_.pause();
        return;
    }
    std::vector<Piece> pieces;
    for (const auto& child : stage_.children()) collect(*child, 1, "", pieces);
    const auto buttons = buttonRects();
    const double area = stage_.stageWidth() * stage_.stageHeight();
    std::vector<StageCoverWatch::Piece> shown;
    for (const auto& p : pieces) {
        const rt::Rect b = drawn(*p.object);
        // A backdrop that takes taps anywhere is no piece.
        if (b.width * b.height > 0.5 * area || b.width <= 0 || b.height <= 0) continue;
        Track& t = tracks_[p.object];
        if (t.object.lock().get() != p.object || t.lastFrame + 1 != frame_ || !same(t.bounds, b)) {
            t = Track{p.object->self(), b, 0, false, frame_};
            // Moving pieces are passed on as well: they are not judged, but parts of them that
            // rest may still cover another.
            shown.push_back({p.object, p.label, b, false});
            continue;
        }
        t.lastFrame = frame_;
        // Once checked, a piece counts as resting until it moves, which resets its track; the
        // checks below thus run once for each rest.
        const bool resting = t.checked || ++t.still >= kRestFrames;
        shown.push_back({p.object, p.label, b, resting});
        if (t.checked || !resting) continue;
        t.checked = true;
        seen_.insert(p.label);
        checkPlace(p, b, buttons);
        if (p.caption) checkCaption(p);
        checkColour(p, b);
    }
    for (auto it = tracks_.begin(); it != tracks_.end();)
        it = it->second.lastFrame == frame_ ? std::next(it) : tracks_.erase(it);
    covers_.frame(shown);
}

void StageLayoutWatch::checkPlace(const Piece& p, const rt::Rect& b, const std::vector<rt::Rect>& buttons) {
    const double w = stage_.stageWidth(), h = stage_.stageHeight();
    // A piece wholly outside the stage is waiting to come in and has no place to check yet.
    if (!b.intersects({0, 0, w, h}) || b.right() <= 0 || b.x >= w || b.bottom() <= 0 || b.y >= h) return;
    // The safe area is a band around the middle whose width follows the stage's height. On a stage
    // narrower than the band, the stage's own edges take over.
    const double left = std::max(0.0, std::floor(w / 2) - kSafeHalfWidth * h) - kTolerance;
    const double right = std::min(w, std::floor(w / 2) + kSafeHalfWidth * h) + kTolerance;
    const std::string where = p.label + " at " + describe(b);
    if (b.x < left) fault(p.label + "|left", where + " reaches past the left edge of the safe area");
    if (b.right() > right) fault(p.label + "|right", where + " reaches past the right edge of the safe area");
    if (b.y < -kTolerance) fault(p.label + "|top", where + " is cut by the top of the stage");
    if (b.bottom() > h + kTolerance) fault(p.label + "|bottom", where + " is cut by the bottom of the stage");
    for (const auto& r : buttons)
        if (overlap(b.x, b.right(), r.x, r.right()) > kTolerance &&
            overlap(b.y, b.bottom(), r.y, r.bottom()) > kTolerance)
            fault(p.label + "|button" + describe(r), where + " lies under the button at " + describe(r));
}

void StageLayoutWatch::checkCaption(const Piece& p) {
    const auto& f = static_cast<const rt::TextField&>(*p.object);
    const TextScale s = textScale(f);
    // The label of a caption includes its text, so each text is measured once at each pixel size.
    if (!measured_.insert(p.label + "|" + std::to_string(s.pixels)).second) return;
    const rt::TextLine line = meter_.line(f.text(), s.pixels, f.bold());
    if (line.width == 0) return;  // no font: nothing to measure by
    const double boxW = f.boxWidth() * s.k, boxH = f.boxHeight() * s.k;
    // Both sides are in pixels. A field 100 units wide at k 1.083 has 108.3 pixels, so a line of
    // 109 passes and one of 110 is a fault.
    if (line.width > boxW + 1 || line.height > boxH + 2) {
        char buf[128];
        std::snprintf(buf, sizeof buf, " takes %d x %d pixels on one line in a field of %.0f x %.0f",
                      line.width, line.height, boxW, boxH);
        fault(p.label + "|fit", p.label + buf);
    }
}

void StageLayoutWatch::checkColour(const Piece& p, const rt::Rect& b) {
    if (!canvas_) return;
    // A piece shows one look a frame (a fish of each kind): each look it rests in is looked at.
    std::string look = p.label;
    p.object->visit([&](rt::DisplayObject& o) {
        if (const auto* clip = dynamic_cast<rt::Clip*>(&o))
            look += " " + std::to_string(clip->currentFrame());
    });
    // Only looks that passed are remembered here; one that failed is tried again at its next rest.
    if (coloured_.count(look)) return;
    const int x0 = std::max(0, static_cast<int>(std::floor(b.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(b.y)));
    const int x1 = std::min(canvas_->width(), static_cast<int>(std::ceil(b.right())));
    const int y1 = std::min(canvas_->height(), static_cast<int>(std::ceil(b.bottom())));
    if (x1 <= x0 || y1 <= y0) return;
    // Only what lies behind the piece counts: whatever is drawn over it (a piece dragged across, the
    // victory's veil) is hidden while it is looked at.
    std::vector<rt::DisplayObject*> over;
    for (rt::DisplayObject* node = p.object; node->parent(); node = node->parent()) {
        const auto& siblings = node->parent()->children();
        bool after = false;
        for (const auto& sibling : siblings) {
            if (after && sibling->visible()) over.push_back(sibling.get());
            if (sibling.get() == node) after = true;
        }
    }
    // A piece's own words do not make its body show: a fish the water's colour is lost though its word
    // is not. A piece with no body but its words is looked at by them.
    std::vector<rt::DisplayObject*> words;
    // Only a shape's rectangles count as a body. With one, the words are hidden for the
    // comparison; without one they stay, and the lower share below applies. A caption is its own
    // body, so its text is not hidden.
    bool body = p.caption;
    if (!p.caption)
        p.object->visit([&](rt::DisplayObject& o) {
            if (dynamic_cast<rt::TextField*>(&o)) {
                if (o.visible()) words.push_back(&o);
            } else if (const auto* shape = dynamic_cast<rt::Shape*>(&o)) {
                for (const auto& r : shape->rects()) body = body || r.alpha > 0.05;
            }
        });
    if (body) over.insert(over.end(), words.begin(), words.end());
    // Everything listed was visible when gathered, which is why setting it all visible afterwards
    // restores the stage. This must be done before the cover watch runs in the same frame.
    for (auto* o : over) o->setVisible(false);
    canvas_->render(stage_);
    std::vector<std::uint32_t> shown;
    shown.reserve(static_cast<std::size_t>((x1 - x0) * (y1 - y0)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) shown.push_back(canvas_->pixel(x, y));
    p.object->setVisible(false);
    canvas_->render(stage_);
    p.object->setVisible(true);
    for (auto* o : over) o->setVisible(true);
    std::size_t changed = 0, i = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++i) {
            const std::uint32_t a = shown[i], c = canvas_->pixel(x, y);
            int d = 0;
            for (int shift : {16, 8, 0})
                d += std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((c >> shift) & 0xff));
            if (d > 48) ++changed;
        }
    // A caption's glyphs fill a part of its line, as do the words of a piece shown by them alone; a body
    // most of its box.
    const double need = (body && !p.caption ? 0.15 : 0.06) * static_cast<double>(shown.size());
    if (static_cast<double>(changed) >= need) {
        coloured_.insert(look);
        unseen_.erase(look);
        return;
    }
    // Something over it for a while (a piece dragged across) is no fault; a piece that never shows is.
    char buf[96];
    std::snprintf(buf, sizeof buf, " barely shows: hidden, %zu of its %zu pixels change", changed,
                  shown.size());
    // Keeps the first line for a look. A later rest that shows well enough erases it, so this is a
    // fault only if it is still here when faults() is called.
    unseen_.emplace(look, p.label + " at " + describe(b) + buf);
}

std::vector<std::string> StageLayoutWatch::faults() const {
    auto all = faults_;
    for (const auto& [label, line] : unseen_) all.push_back(line);
    for (const auto& line : covers_.faults()) all.push_back(line);
    return all;
}

void StageLayoutWatch::fault(const std::string& key, const std::string& line) {
    // Keys leave out the piece's position, so a piece past the same edge in several places is
    // reported once, where it was first found.
    if (faultKeys_.insert(key).second) faults_.push_back(line);
}

void StageLayoutWatch::savePng(const std::string& file) {
    if (!canvas_) return;
    // Drawn afresh because the checks may have left the canvas with pieces hidden.
    canvas_->render(stage_);
    canvas_->savePng(file);
}

}  // namespace gametest
