/*
 * Finds pieces at rest that something drawn above them hides, and proves it by rendering. Each
 * frame first refreshes how long every visible leaf of the stage has kept still, then takes the
 * resting pieces one by one, gathers what is drawn after them, and narrows that to covers whose
 * resting leaves overlap the piece. Only when that picture differs from the one last judged is the
 * canvas rendered and compared. The leaf tracks must be current before covers are sought, since
 * both the rest of a cover and its bounds are read from them.
 */
#include "tests/games/layout/stage_cover_watch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "runtime/display/container.h"
#include "tests/games/layout/rects.h"

namespace gametest {

namespace {

using rects::describe;
using rects::same;
using rects::unite;

// Overlapping by more than the rounding of either edge.
bool meet(const rt::Rect& a, const rt::Rect& b) {
    // An overlap has to exceed the edge allowance on both axes. Spans 0 to 100 and 98 to 200 share
    // 2 pixels and do not meet; starting at 97 they share 3 and do.
    const double e = StageCoverWatch::kEdgePixels;
    return std::min(a.right(), b.right()) - std::max(a.x, b.x) > e &&
           std::min(a.bottom(), b.bottom()) - std::max(a.y, b.y) > e;
}

bool within(const rt::DisplayObject* o, const rt::DisplayObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// Visibility set for one look at the stage, put back as it was on leaving.
class Shown {
  public:
    ~Shown() {
        // Undone in reverse, so an object set twice ends with the visibility it had before the
        // first change.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) it->first->setVisible(it->second);
    }
    void set(rt::DisplayObject* o, bool visible) {
        saved_.emplace_back(o, o->visible());
        o->setVisible(visible);
    }

  private:
    std::vector<std::pair<rt::DisplayObject*, bool>> saved_;
};

// Half open: x1 and y1 lie just outside. size() needs a non-empty area, which judge() makes sure
// of before it grabs any pixels.
struct Area {
    int x0, y0, x1, y1;
    std::size_t size() const { return static_cast<std::size_t>((x1 - x0) * (y1 - y0)); }
};

std::vector<std::uint32_t> grab(const rt::OffscreenCanvas& canvas, const Area& a) {
    std::vector<std::uint32_t> px;
    px.reserve(a.size());
    for (int y = a.y0; y < a.y1; ++y)
        for (int x = a.x0; x < a.x1; ++x) px.push_back(canvas.pixel(x, y));
    return px;
}

bool differs(std::uint32_t a, std::uint32_t b) {
    int d = 0;
    for (int shift : {16, 8, 0})
        d += std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff));
    // The differences of the three low bytes are summed and the top byte is ignored. A shift of 16
    // in each gives 48 and still counts as the same; 17 in each gives 51 and differs.
    return d > 48;
}

}  // namespace

StageCoverWatch::StageCoverWatch(rt::Stage& stage, Drawn drawn, const std::vector<Exemption>& exemptions)
    : stage_(stage), drawn_(std::move(drawn)) {
    // The patterns are compiled once here, and a malformed one throws std::regex_error from the
    // constructor. They are searched for, not matched whole, so a pattern without anchors fits
    // anywhere in a label.
    for (const auto& e : exemptions) exemptions_.emplace_back(std::regex(e.covered), std::regex(e.cover));
}

void StageCoverWatch::trackLeaves(rt::DisplayObject& o, double alpha) {
    if (!o.visible()) return;
    // Alpha multiplies down the tree: a child at 0.2 in a parent at 0.2 comes to 0.04 and is
    // skipped with everything it holds.
    alpha *= o.alpha();
    if (alpha < 0.05) return;
    if (const auto* c = dynamic_cast<const rt::Container*>(&o)) {
        const auto children = c->children();
        for (const auto& child : children) trackLeaves(*child, alpha);
        return;
    }
    const rt::Rect b = drawn_(o);
    if (b.width <= 0 || b.height <= 0) return;
    if (b.width * b.height > 0.5 * stage_.stageWidth() * stage_.stageHeight()) veils_.push_back(&o);
    LeafTrack& t = leaves_[&o];
    // The weak pointer tells a new object at a reused address from the old one. Bounds and alpha
    // are compared with those stored when the count began, not with the last frame's, so a slow
    // drift also restarts the count once it adds up to half a pixel.
    if (t.object.lock().get() != &o || t.lastFrame + 1 != frame_ || !same(t.bounds, b) ||
        std::abs(t.alpha - alpha) > 0.01) {
        t = LeafTrack{o.self(), b, alpha, 0, frame_};
        return;
    }
    t.lastFrame = frame_;
    ++t.still;
}

bool StageCoverWatch::exempt(const std::string& covered, const std::string& cover) const {
    return std::any_of(exemptions_.begin(), exemptions_.end(), [&](const auto& e) {
        return std::regex_search(covered, e.first) && std::regex_search(cover, e.second);
    });
}

void StageCoverWatch::frame(const std::vector<Piece>& pieces) {
    ++frame_;
    veils_.clear();
    for (const auto& child : stage_.children()) trackLeaves(*child, 1);
    for (auto it = leaves_.begin(); it != leaves_.end();)
        it = it->second.lastFrame == frame_ ? std::next(it) : leaves_.erase(it);
    std::set<const rt::DisplayObject*> resting;
    for (const auto& p : pieces) {
        if (!p.resting) continue;
        resting.insert(p.object);
        // Whatever is drawn after the piece: its later siblings and those of each of its ancestors.
        std::vector<rt::DisplayObject*> over;
        for (rt::DisplayObject* node = p.object; node->parent(); node = node->parent()) {
            bool after = false;
            for (const auto& sibling : node->parent()->children()) {
                if (after && sibling->visible()) over.push_back(sibling.get());
                if (sibling.get() == node) after = true;
            }
        }
        const std::set<rt::DisplayObject*> overSet(over.begin(), over.end());
        // Skipped before the key is touched, so a piece whose covers changed under the veil is
        // judged once the veil has gone.
        if (std::any_of(veils_.begin(), veils_.end(), [&](rt::DisplayObject* veil) {
                for (rt::DisplayObject* o = veil; o; o = o->parent())
                    if (overSet.count(o)) return true;
                return false;
            }))
            continue;
        const auto covers = coversOf(p, pieces, overSet);
        // The key joins the piece's bounds with the address and bounds of each covering leaf.
        // Judging renders the stage several times, so an unchanged key skips it; a piece that
        // stops resting loses its key below and is judged afresh at its next rest.
        std::string key = describe(p.bounds);
        for (const auto& c : covers)
            for (const auto* leaf : c.leaves) {
                char buf[32];
                std::snprintf(buf, sizeof buf, " %p", static_cast<const void*>(leaf));
                key += buf + describe(leaves_.at(leaf).bounds);
            }
        auto& last = judged_[p.object];
        if (last == key) continue;
        last = key;
        if (!covers.empty()) judge(p, covers, over);
    }
    for (auto it = judged_.begin(); it != judged_.end();)
        it = resting.count(it->first) ? std::next(it) : judged_.erase(it);
}

// The outermost pieces drawn above the piece, and the art drawn above it of a piece that holds it, each with
// its resting parts that meet it.
std::vector<StageCoverWatch::Cover> StageCoverWatch::coversOf(
    const Piece& p, const std::vector<Piece>& pieces, const std::set<rt::DisplayObject*>& over) const {
    const double stageArea = stage_.stageWidth() * stage_.stageHeight();
    std::vector<Cover> covers;
    const auto add = [&](rt::DisplayObject& object, const std::string& label) {
        Cover c{label, {}, {}};
        object.visit([&](rt::DisplayObject& o) {
            const auto it = leaves_.find(&o);
            if (it == leaves_.end() || it->second.still < kRestFrames) return;
            const rt::Rect& b = it->second.bounds;
            // A backdrop is no piece's part: a veil over the game is looked at by its own checks.
            if (b.width * b.height > 0.5 * stageArea || !meet(p.bounds, b)) return;
            c.bounds = c.leaves.empty() ? b : unite(c.bounds, b);
            c.leaves.push_back(&o);
        });
        if (!c.leaves.empty()) covers.push_back(std::move(c));
    };
    for (const auto& q : pieces) {
        bool above = false;
        // Climbing from the other piece finds it above when it, or anything holding it, is drawn
        // later. A piece that holds this one, or lies inside it, never passes, because the set has
        // only later siblings of this piece and of its ancestors.
        for (rt::DisplayObject* o = q.object; o && !above; o = o->parent()) above = over.count(o) > 0;
        if (!above || !meet(p.bounds, q.bounds) || exempt(p.label, q.label)) continue;
        // A cover inside another cover is judged with it.
        if (std::any_of(pieces.begin(), pieces.end(), [&](const Piece& outer) {
                return outer.object != q.object && within(q.object, outer.object) &&
                       !within(p.object, outer.object);
            }))
            continue;
        add(*q.object, q.label);
    }
    for (auto* o : over) {
        // Searched from the back because pieces are listed parents first, so the innermost piece
        // holding both is found. Art with no such holder belongs to no piece and is left out.
        const auto holder = std::find_if(pieces.rbegin(), pieces.rend(), [&](const Piece& a) {
            return a.object != p.object && within(p.object, a.object) && within(o, a.object);
        });
        if (holder == pieces.rend()) continue;
        // Pieces in it are judged as pieces.
        bool holds = false;
        o->visit([&](rt::DisplayObject& inner) {
            holds = holds || std::any_of(pieces.begin(), pieces.end(),
                                         [&](const Piece& q) { return q.object == &inner; });
        });
        const std::string label = holder->label + "/" + (o->name().empty() ? "art" : o->name());
        if (!holds && !exempt(p.label, label)) add(*o, label);
    }
    return covers;
}

void StageCoverWatch::judge(const Piece& p, const std::vector<Cover>& covers,
                            const std::vector<rt::DisplayObject*>& over) {
    if (!canvas_) return;
    // The box is rounded outwards, clipped to the canvas, then drawn in by the edge allowance. A
    // piece from x 10.4 to 50.2 is compared over columns 12 to 48; one too thin to leave any pixel
    // is not judged.
    const Area a{std::max(0, static_cast<int>(std::floor(p.bounds.x))) + kEdgePixels,
                 std::max(0, static_cast<int>(std::floor(p.bounds.y))) + kEdgePixels,
                 std::min(canvas_->width(), static_cast<int>(std::ceil(p.bounds.right()))) - kEdgePixels,
                 std::min(canvas_->height(), static_cast<int>(std::ceil(p.bounds.bottom()))) - kEdgePixels};
    if (a.x1 <= a.x0 || a.y1 <= a.y0) return;
    Shown alone;
    for (auto* o : over) alone.set(o, false);
    canvas_->render(stage_);
    const auto shown = grab(*canvas_, a);
    std::vector<bool> mine(shown.size());
    {
        // The inner block brings the piece back before any cover is drawn over it. A pixel belongs
        // to the piece if hiding the piece changes it.
        Shown hidden;
        hidden.set(p.object, false);
        canvas_->render(stage_);
        const auto behind = grab(*canvas_, a);
        for (std::size_t i = 0; i < shown.size(); ++i) mine[i] = differs(shown[i], behind[i]);
    }
    const auto own = static_cast<std::size_t>(std::count(mine.begin(), mine.end(), true));
    if (own == 0) return;  // the piece does not show: the colour check says so
    const std::set<rt::DisplayObject*> overSet(over.begin(), over.end());
    for (const auto& c : covers) {
        // Only the cover's resting parts, over the piece alone.
        std::set<rt::DisplayObject*> path;
        // Collects each leaf with its ancestors up to the hidden object that was drawn above the
        // piece. Turning that object back on and switching off children outside the path leaves
        // just the resting parts of this cover visible.
        for (auto* leaf : c.leaves)
            for (rt::DisplayObject* o = leaf; o && !path.count(o); o = o->parent()) {
                path.insert(o);
                if (overSet.count(o)) break;
            }
        // Destroyed at the end of each turn, which hides this cover again before the next one is
        // looked at.
        Shown cover;
        for (auto* o : path) {
            if (overSet.count(o)) cover.set(o, true);
            if (const auto* box = dynamic_cast<const rt::Container*>(o))
                for (const auto& child : box->children())
                    if (!path.count(child.get()) && child->visible()) cover.set(child.get(), false);
        }
        canvas_->render(stage_);
        const auto covered = grab(*canvas_, a);
        std::size_t lost = 0;
        for (std::size_t i = 0; i < shown.size(); ++i) lost += mine[i] && differs(shown[i], covered[i]);
        // The labels are recorded only when pixels were lost, so a harmless first look does not
        // silence a later fault of the same pair.
        if (lost == 0 || !faultKeys_.insert(p.label + "|" + c.label).second) continue;
        char buf[96];
        std::snprintf(buf, sizeof buf, ": %zu of the %zu pixels it shows", lost, own);
        faults_.push_back(p.label + " at " + describe(p.bounds) + " is covered by " + c.label + " at " +
                          describe(c.bounds) + buf);
    }
}

}  // namespace gametest
