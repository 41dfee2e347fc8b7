#pragma once

#include <memory>

#include "runtime/core/owner.h"
#include "runtime/display/container.h"

namespace rt {
class Runtime;
}  // namespace rt

// The hand that shows the child, in the first round, what to do: tapping a tile or dragging one tile
// to another. One hand at a time. One per app context.
class HandTutorial {
  public:
    static constexpr double kHandHeight = 0.12;  // of the stage height
    static constexpr double kDragSeconds = 2.0;  // one slide from start to end

    explicit HandTutorial(rt::Runtime& runtime) : rt_(runtime) {}
    HandTutorial(const HandTutorial&) = delete;
    HandTutorial& operator=(const HandTutorial&) = delete;

    // The tapping hand on `mc`, whose position is read in `parentmc`'s coordinates. A hand already shown
    // is removed first.
    void TapAnimation(const rt::ContainerPtr& container, const rt::DisplayObject* mc,
                      const rt::DisplayObject* parentmc);
    // The tapping hand on a point of `parentmc`: where a clip still on its way in will come to rest.
    void TapAnimation(const rt::ContainerPtr& container, rt::Point local, const rt::DisplayObject* parentmc);
    // The dragging hand sliding from `mc1` to `mc2` over and over; a missing parent takes the clip's
    // position as a stage point. A hand already shown is removed first.
    void DragAnimation(const rt::ContainerPtr& container, const rt::DisplayObject* mc1,
                       const rt::DisplayObject* parentmc1, const rt::DisplayObject* mc2,
                       const rt::DisplayObject* parentmc2);
    // The dragging hand from `mc1` to a point of `parentmc2`: where a target still on its way in will
    // come to rest.
    void DragAnimation(const rt::ContainerPtr& container, const rt::DisplayObject* mc1,
                       const rt::DisplayObject* parentmc1, rt::Point local2,
                       const rt::DisplayObject* parentmc2);
    // Harmless when no hand is shown.
    void removeAllStuff();

    const rt::DisplayObjectPtr& hand() const { return hand_; }
    // Stage points of the dragging hand.
    rt::Point fromPos() const { return fromPos_; }
    rt::Point toPos() const { return toPos_; }

  private:
    rt::DisplayObjectPtr addHand(const rt::ContainerPtr& container, const char* symbol);
    rt::Point inContainer(rt::Point stagePoint) const;
    void slide();

    rt::Runtime& rt_;
    rt::Owner owner_;
    rt::DisplayObjectPtr hand_;
    std::weak_ptr<rt::Container> container_;
    rt::Point fromPos_, toPos_;
};
