/*
 * Sizes, places and picks display objects, and keeps a static table of scroll areas by name.
 * Scaling reads the stage size from Helper, so that must be recorded first. addScroll enters an
 * area in the table, scroll looks it up, and removeScroll or reset detaches it and drops it.
 */
#include "app/core/utilities.h"

#include <cmath>

#include "app/core/helper.h"
#include "runtime/core/diagnostics.h"

std::map<std::string, Utilities::ScrollArea> Utilities::scrolls_;

void Utilities::scalingHeight(rt::DisplayObject* clip, double percent) {
    if (!clip) return;
    const double w = clip->width(), h = clip->height();
    // Written as !(h > 0) so that a NaN size is refused along with zero and negative ones.
    if (!(h > 0) || !(w > 0) || !std::isfinite(w / h)) return;
    // The ratio is taken before any size changes. A 200 x 100 object at 0.5 of an 800 high stage
    // becomes 400 high and 400 * 2 = 800 wide.
    const double ratio = w / h;
    clip->setHeight(percent * Helper::_height);
    clip->setWidth(clip->height() * ratio);
}

void Utilities::scalingwidth(rt::DisplayObject* clip, double percent) {
    if (!clip) return;
    const double w = clip->width(), h = clip->height();
    if (!(h > 0) || !(w > 0) || !std::isfinite(h / w)) return;
    const double ratio = h / w;
    clip->setWidth(percent * Helper::_width);
    clip->setHeight(clip->width() * ratio);
}

void Utilities::placing(rt::DisplayObject* clip, double x, double y) {
    if (clip) clip->setPosition(x, y);
}

int Utilities::randomRange(rt::Random& random, int min, int max) {
    // With min 1 and max 3, a draw of 0.5 gives floor(1.5) + 1 = 2. A draw of exactly 1.0 would
    // give 4, which the next line brings back to 3.
    const int value = static_cast<int>(std::floor(random.next() * (max - min + 1))) + min;
    return value > max ? max : value;
}

void Utilities::offParent(const rt::DisplayObjectPtr& object) {
    if (object && object->parent()) object->parent()->removeChild(object.get());
}

void Utilities::clean(rt::Container* container) {
    if (!container) return;
    while (container->numChildren() > 0) container->removeChildAt(0);
}

rt::DisplayObjectPtr Utilities::getDisplayObjectFromSWF(const rt::ClipPtr& root, const std::string& name,
                                                        double scaleFactor, rt::Container* container) {
    auto child = root ? root->getChildByName(name) : nullptr;
    if (!child) {
        rt::diagnostics().write("Bundle child not found: " + name);
        return nullptr;
    }
    scalingHeight(child.get(), scaleFactor);
    // Without a container the child is still scaled and returned, and stays where it was in the
    // tree.
    if (container) container->addChild(child);
    return child;
}

std::string Utilities::getAppVersion() {
    return BRIMWICK_VERSION;
}

std::shared_ptr<rt::Scroller> Utilities::addScroll(rt::Runtime& runtime, const rt::DisplayObjectPtr& content,
                                                   rt::Container& container, bool horizontal, bool vertical,
                                                   const std::string& scrollName,
                                                   const rt::ContainerPtr& hitArea, rt::Rect viewport) {
    // Checked before anything is added, so a refused call leaves the container unchanged.
    if (!content || !hitArea) return nullptr;
    container.addChild(hitArea);
    hitArea->addChild(content);
    auto scroller = rt::Scroller::attach(runtime, hitArea, content, viewport, horizontal, vertical);
    scroller->scrollToOrigin(false);
    scroller->setBarsHidden(true);
    // The table shares ownership, so scroller and hit area live on until the name is removed, even
    // if the caller drops the result.
    scrolls_[scrollName] = {scroller, hitArea};
    return scroller;
}

void Utilities::removeScroll(const std::string& scrollName) {
    auto it = scrolls_.find(scrollName);
    if (it == scrolls_.end()) return;
    // The entry leaves the table before the detach, so a lookup of this name made meanwhile finds
    // nothing, and the local copy keeps both objects alive to the end.
    auto area = std::move(it->second);
    scrolls_.erase(it);
    area.scroller->detach();
    area.hitArea->removeChildren();
}

std::shared_ptr<rt::Scroller> Utilities::scroll(const std::string& scrollName) {
    auto it = scrolls_.find(scrollName);
    return it == scrolls_.end() ? nullptr : it->second.scroller;
}

void Utilities::reset() {
    // Scrollers are detached before the table lets go of them; unlike removeScroll, the hit areas
    // keep their children.
    for (auto& [name, area] : scrolls_) area.scroller->detach();
    scrolls_.clear();
}
