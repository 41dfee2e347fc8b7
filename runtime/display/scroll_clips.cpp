/*
 * Records which content is clipped to which viewport and answers in stage coordinates. Entries are
 * keyed by the content's address but hold only weak pointers, so they keep nothing alive and are
 * checked again on each lookup. inheritedClipOf combines the clips met on the way up the tree.
 */
#include "runtime/display/scroll_clips.h"

#include <algorithm>
#include <unordered_map>

namespace rt::scroll_clips {
namespace {

struct ClipEntry {
    std::weak_ptr<DisplayObject> content;
    std::weak_ptr<Container> hitArea;
    Rect viewport;
    const void* holder = nullptr;
};

// Never destroyed, so that a scroller outliving static destruction still finds it.
std::unordered_map<const DisplayObject*, ClipEntry>& clips() {
    static auto* registry = new std::unordered_map<const DisplayObject*, ClipEntry>();
    return *registry;
}

}  // namespace

void add(const DisplayObjectPtr& content, const ContainerPtr& hitArea, Rect viewport, const void* holder) {
    // Replaces an earlier entry for the same content, so the latest holder wins.
    clips()[content.get()] = ClipEntry{content, hitArea, viewport, holder};
}

void remove(const DisplayObject* content, const void* holder) {
    if (content) {
        auto it = clips().find(content);
        if (it != clips().end() && it->second.holder == holder) clips().erase(it);
    } else {
        // Without the content there is no key to look up, so the whole registry is searched by
        // holder.
        std::erase_if(clips(), [holder](const auto& entry) { return entry.second.holder == holder; });
    }
}

std::optional<Rect> clipOf(const DisplayObject& object) {
    auto it = clips().find(&object);
    if (it == clips().end()) return std::nullopt;
    auto content = it->second.content.lock();
    auto hit = it->second.hitArea.lock();
    // A stale entry (an object reborn at the same address) or content moved out of its hit area.
    if (content.get() != &object || !hit || content->parent() != hit.get()) return std::nullopt;
    // Computed at each call, so the clip follows a hit area that moves, scales or turns; a turned
    // one gives its enclosing box.
    return hit->concatenatedMatrix().applyToRect(it->second.viewport);
}

std::optional<Rect> inheritedClipOf(const DisplayObject& object) {
    std::optional<Rect> clip;
    for (const DisplayObject* o = &object; o; o = o->parent()) {
        auto own = clipOf(*o);
        if (!own) continue;
        if (!clip) {
            clip = own;
            continue;
        }
        double left = std::max(clip->x, own->x), top = std::max(clip->y, own->y);
        double right = std::min(clip->right(), own->right()),
               bottom = std::min(clip->bottom(), own->bottom());
        // Clips that do not overlap give a zero size, not a negative one: 0..50 and 80..120 leave
        // width 0 at 80. That means nothing shows, while nullopt means no clip applies.
        clip = Rect{left, top, std::max(0.0, right - left), std::max(0.0, bottom - top)};
    }
    return clip;
}

}  // namespace rt::scroll_clips
