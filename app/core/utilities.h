#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/core/random.h"
#include "runtime/display/bundle.h"
#include "runtime/display/scroller.h"
#include "runtime/engine/runtime.h"

// Layout helpers. Sizes are fractions of the stage size recorded in Helper.
class Utilities {
  public:
    // Height becomes percent x H, aspect kept. An object without height (or width) is left as it is.
    static void scalingHeight(rt::DisplayObject* clip, double percent);
    static void scalingwidth(rt::DisplayObject* clip, double percent);
    static void placing(rt::DisplayObject* clip, double x, double y);
    // A whole number from min to max, both included.
    static int randomRange(rt::Random& random, int min, int max);

    template <typename T>
    static std::vector<T>& ShuffleArray(rt::Random& random, std::vector<T>& list) {
        for (std::size_t i = list.size(); i-- > 0;) {
            auto j = static_cast<std::size_t>(random.next() * static_cast<double>(i + 1));
            if (j > i) j = i;
            std::swap(list[i], list[j]);
        }
        return list;
    }

    static void clean(rt::Container* container);
    // Takes the object out of its parent, if it has one; nothing for nullptr.
    static void offParent(const rt::DisplayObjectPtr& object);
    // The bundle root's named child, scaled by height, added to the container; nullptr when absent.
    static rt::DisplayObjectPtr getDisplayObjectFromSWF(const rt::ClipPtr& root, const std::string& name,
                                                        double scaleFactor, rt::Container* container);
    static std::string getAppVersion();

    static std::shared_ptr<rt::Scroller> addScroll(rt::Runtime& runtime, const rt::DisplayObjectPtr& content,
                                                   rt::Container& container, bool horizontal, bool vertical,
                                                   const std::string& scrollName,
                                                   const rt::ContainerPtr& hitArea, rt::Rect viewport);
    static void removeScroll(const std::string& scrollName);
    static std::shared_ptr<rt::Scroller> scroll(const std::string& scrollName);

    // Forgets every named scroll area (a fresh AppContext).
    static void reset();

  private:
    struct ScrollArea {
        std::shared_ptr<rt::Scroller> scroller;
        rt::ContainerPtr hitArea;
    };
    static std::map<std::string, ScrollArea> scrolls_;
};
