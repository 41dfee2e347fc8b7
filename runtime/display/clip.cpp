/*
 * Moves a clip through its frames and keeps its children matched to the current one. Playback,
 * jumps and single steps all go through moveTo(), which sets the frame, updates the children in
 * syncChildren() and only then runs the frame's hook, so the hook sees the new children.
 * instances_ runs parallel to the symbol's placements and holds the object made for each while its
 * span lasts. A hook is recorded both in the timeline and, as a canceller, with its owner, and the
 * two have to be removed together.
 */
#include "runtime/display/clip.h"

#include <algorithm>

#include "runtime/core/diagnostics.h"

namespace rt {

// Numbers and label frames are clamped: with 10 frames, 0 gives 1 and 99 gives 10. An unknown
// label is logged and gives nothing, and the callers then leave the clip as it is.
std::optional<int> Timeline::resolve(const FrameRef& ref, const std::string& clipName) const {
    if (const int* n = std::get_if<int>(&ref)) return std::clamp(*n, 1, total);
    const auto& label = std::get<std::string>(ref);
    if (labels) {
        auto it = labels->find(label);
        if (it != labels->end()) return std::clamp(it->second, 1, total);
    }
    diagnostics().write("Unknown frame label \"" + label + "\" in clip \"" + clipName + "\"");
    return std::nullopt;
}

// Picks the label with the highest frame not past the given one: with intro at 1 and loop at 5,
// frame 7 gives loop. Before the first label the text is empty.
std::string Timeline::labelAt(int frame) const {
    std::string best;
    int bestFrame = 0;
    if (labels)
        for (const auto& [name, f] : *labels)
            if (f <= frame && f > bestFrame) {
                best = name;
                bestFrame = f;
            }
    return best;
}

Clip::~Clip() {
    clearFrameHooks();
}

std::shared_ptr<Clip> Clip::create() {
    return std::shared_ptr<Clip>(new Clip());
}

std::shared_ptr<Clip> Clip::create(SymbolDefPtr symbol, std::optional<bool> stopped) {
    auto clip = std::shared_ptr<Clip>(new Clip());
    clip->symbol_ = std::move(symbol);
    if (clip->symbol_) {
        // def_ and the timeline's labels point into the symbol, so symbol_ must hold it for as
        // long as the clip lives.
        clip->def_ = std::get_if<ClipDef>(&clip->symbol_->body);
        if (clip->def_) {
            clip->timeline_.total = std::max(1, clip->def_->frames);
            clip->timeline_.labels = &clip->def_->labels;
            clip->timeline_.playing = !stopped.value_or(clip->def_->stopped);
            clip->instances_.resize(clip->def_->placements.size());
            clip->syncChildren();
        }
    }
    return clip;
}

void Clip::gotoAndPlay(const FrameRef& frame) {
    auto f = timeline_.resolve(frame, name());
    if (!f) return;
    // Set before the move, so that a hook on the target frame which stops the clip has the last
    // word.
    timeline_.playing = true;
    moveTo(*f, true);
}

void Clip::gotoAndStop(const FrameRef& frame) {
    auto f = timeline_.resolve(frame, name());
    if (!f) return;
    timeline_.playing = false;
    moveTo(*f, true);
}

void Clip::nextFrame() {
    timeline_.playing = false;
    if (timeline_.current < timeline_.total) moveTo(timeline_.current + 1, true);
}

void Clip::prevFrame() {
    timeline_.playing = false;
    if (timeline_.current > 1) moveTo(timeline_.current - 1, true);
}

std::vector<std::pair<std::string, int>> Clip::labels() const {
    std::vector<std::pair<std::string, int>> out;
    if (timeline_.labels)
        for (const auto& [name, frame] : *timeline_.labels) out.emplace_back(name, frame);
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    return out;
}

std::optional<int> Clip::frameOf(const std::string& label) const {
    if (!timeline_.labels) return std::nullopt;
    auto it = timeline_.labels->find(label);
    if (it == timeline_.labels->end()) return std::nullopt;
    return it->second;
}

// A frame has at most one hook, so a new one replaces the old, and an empty fn just clears it.
// With a dead owner nothing changes, not even the old hook.
void Clip::setFrameHook(const FrameRef& frame, Owner& owner, std::function<void()> fn) {
    auto f = timeline_.resolve(frame, name());
    if (!f || !owner.alive()) return;
    clearFrameHook(*f);
    if (!fn) return;
    std::uint64_t id = timeline_.nextHookId++;
    std::weak_ptr<DisplayObject> weakSelf = weak_from_this();
    int at = *f;
    auto key = owner.adopt([weakSelf, at, id] {
        auto self = std::static_pointer_cast<Clip>(weakSelf.lock());
        if (!self) return;
        // The id check keeps a canceller from erasing a later hook set on the same frame.
        auto it = self->timeline_.hooks.find(at);
        if (it != self->timeline_.hooks.end() && it->second.id == id) self->timeline_.hooks.erase(it);
    });
    timeline_.hooks[at] = Timeline::Hook{id, owner.token(), key, std::move(fn)};
}

void Clip::clearFrameHook(const FrameRef& frame) {
    // resolve() is not used here because it would log an unknown label; clearing one is simply a
    // no-op.
    std::optional<int> f;
    if (const int* n = std::get_if<int>(&frame))
        f = std::clamp(*n, 1, timeline_.total);
    else
        f = frameOf(std::get<std::string>(frame));
    if (!f) return;
    auto it = timeline_.hooks.find(*f);
    if (it == timeline_.hooks.end()) return;
    forgetRegistration(it->second.owner, it->second.ownerKey);
    timeline_.hooks.erase(it);
}

void Clip::clearFrameHooks() {
    for (auto& [frame, hook] : timeline_.hooks) forgetRegistration(hook.owner, hook.ownerKey);
    timeline_.hooks.clear();
}

void Clip::advance() {
    if (!timeline_.playing || timeline_.total <= 1) return;
    int next = timeline_.current >= timeline_.total ? 1 : timeline_.current + 1;
    moveTo(next, true);
}

void Clip::moveTo(int frame, bool hook) {
    timeline_.current = frame;
    syncChildren();
    // A hook that jumps its own clip ends that clip's hooks for this tick, so two hooks can't ping-pong.
    if (hook && timeline_.hookDepth == 0) runHook(frame);
}

void Clip::runHook(int frame) {
    auto it = timeline_.hooks.find(frame);
    if (it == timeline_.hooks.end() || !isAlive(it->second.owner)) return;
    auto fn = it->second.fn;  // the hook may clear or replace itself
    // The hook may release the last outside reference to this clip, and hookDepth is still written
    // after the call.
    auto keepAlive = shared_from_this();
    ++timeline_.hookDepth;
    guarded(diagnostics(), "frame hook", fn);
    --timeline_.hookDepth;
}

void Clip::syncChildren() {
    if (!def_) return;
    const int frame = timeline_.current;
    for (std::size_t i = 0; i < def_->placements.size(); ++i) {
        const PlacementDef& p = def_->placements[i];
        int to = p.to > 0 ? p.to : timeline_.total;
        bool inSpan = frame >= p.from && frame <= to;
        auto& instance = instances_[i];
        if (!inSpan) {
            if (instance && instance->parent() == this) removeChild(instance.get());
            // Let go even if the app has moved it elsewhere, so re-entering the span makes a new
            // instance.
            instance.reset();
            continue;
        }
        if (instance) {
            // Same span: the same instance, unless the app has taken it away meanwhile.
            if (instance->parent() == this && !instance->scripted()) applyKeys(*instance, p);
            continue;
        }
        instance = instantiate(p.content, p.stopped);
        if (!instance) continue;
        instance->setName(p.name);
        instance->setPlacement(static_cast<int>(i));
        instance->setVisible(p.visible);
        applyKeys(*instance, p);
        // Timeline children keep the order of their placements; children the app added stay above.
        std::size_t at = 0;
        // With placements 0 and 2 present, placement 1 passes 0, stops at 2 and goes in at index
        // 1. Children with a negative placement do not move the slot.
        const auto& kids = children();
        for (std::size_t k = 0; k < kids.size(); ++k) {
            int pl = kids[k]->placement();
            if (pl > static_cast<int>(i)) break;
            if (pl >= 0) at = k + 1;
        }
        insertAt(instance, at);
    }
}

namespace {
// Blends one property between the nearest keys that set it, skipping keys that do not. With x 0 at
// frame 1 and 100 at frame 11, frame 6 gives t = 0.5 and x = 50. Outside the keys the nearest
// value holds, and base counts only when no key sets the property.
double keyed(const std::vector<TransformKey>& keys, int frame, double base,
             std::optional<double> TransformKey::*prop) {
    const TransformKey* before = nullptr;
    const TransformKey* after = nullptr;
    for (const auto& k : keys) {
        if (!(k.*prop)) continue;
        if (k.frame <= frame)
            before = &k;
        else if (!after)
            after = &k;
    }
    if (!before && !after) return base;
    if (!before) return *(after->*prop);
    if (!after || before->frame == frame) return *(before->*prop);
    double t = double(frame - before->frame) / double(after->frame - before->frame);
    return *(before->*prop) + (*(after->*prop) - *(before->*prop)) * t;
}
}  // namespace

// Rotation is blended as a plain number like the rest: halfway from 350 to 10 is 180, not 0.
void Clip::applyKeys(DisplayObject& child, const PlacementDef& p) const {
    int f = timeline_.current;
    child.applyTimelineTransform(
        keyed(p.keys, f, p.x, &TransformKey::x), keyed(p.keys, f, p.y, &TransformKey::y),
        keyed(p.keys, f, p.scaleX, &TransformKey::scaleX), keyed(p.keys, f, p.scaleY, &TransformKey::scaleY),
        keyed(p.keys, f, p.rotation, &TransformKey::rotation),
        keyed(p.keys, f, p.alpha, &TransformKey::alpha));
}

}  // namespace rt
