#include "app/kit/hand_tutorial.h"

#include "app/core/utilities.h"
#include "app/kit/kit_symbols.h"
#include "runtime/display/tweens.h"
#include "runtime/engine/runtime.h"

namespace {

// A clip's x and y are in its parent's space, so the parent does the conversion: under an unscaled
// parent at (100, 50), a clip at (20, 30) gives (120, 80).
rt::Point stagePoint(const rt::DisplayObject& mc, const rt::DisplayObject* parent) {
    const rt::Point local{mc.x(), mc.y()};
    return parent ? parent->localToGlobal(local) : local;
}

}  // namespace

rt::DisplayObjectPtr HandTutorial::addHand(const rt::ContainerPtr& container, const char* symbol) {
    // Two hands at once would point at two things.
    removeAllStuff();
    if (!container) {
        rt_.log.write(std::string("HandTutorial: no container for ") + symbol);
        return nullptr;
    }
    KitSymbols::ensure(rt_.symbols);
    auto hand = rt_.symbols.create(symbol);
    if (!hand) {
        rt_.log.write(std::string("HandTutorial: no symbol ") + symbol);
        return nullptr;
    }
    container_ = container;
    container->addChild(hand);
    // The hand only shows; taps go to the tiles under it.
    hand->setInputPassThrough(true);
    Utilities::scalingHeight(hand.get(), kHandHeight);
    hand_ = hand;
    return hand;
}

rt::Point HandTutorial::inContainer(rt::Point p) const {
    // The game containers sit at the stage origin unscaled; this holds for any other all the same.
    auto container = container_.lock();
    return container ? container->globalToLocal(p) : p;
}

void HandTutorial::TapAnimation(const rt::ContainerPtr& container, const rt::DisplayObject* mc,
                                const rt::DisplayObject* parentmc) {
    if (!mc) {
        removeAllStuff();
        rt_.log.write("HandTutorial: no clip to tap");
        return;
    }
    TapAnimation(container, rt::Point{mc->x(), mc->y()}, parentmc);
}

void HandTutorial::TapAnimation(const rt::ContainerPtr& container, rt::Point local,
                                const rt::DisplayObject* parentmc) {
    const rt::Point at = parentmc ? parentmc->localToGlobal(local) : local;
    auto hand = addHand(container, KitSymbols::kTapHand);
    if (!hand) return;
    const rt::Point p = inContainer(at);
    hand->setPosition(p.x, p.y);
}

void HandTutorial::DragAnimation(const rt::ContainerPtr& container, const rt::DisplayObject* mc1,
                                 const rt::DisplayObject* parentmc1, const rt::DisplayObject* mc2,
                                 const rt::DisplayObject* parentmc2) {
    if (!mc1 || !mc2) {
        removeAllStuff();
        rt_.log.write("HandTutorial: no clips to drag between");
        return;
    }
    DragAnimation(container, mc1, parentmc1, rt::Point{mc2->x(), mc2->y()}, parentmc2);
}

void HandTutorial::DragAnimation(const rt::ContainerPtr& container, const rt::DisplayObject* mc1,
                                 const rt::DisplayObject* parentmc1, rt::Point local2,
                                 const rt::DisplayObject* parentmc2) {
    if (!mc1) {
        removeAllStuff();
        rt_.log.write("HandTutorial: no clips to drag between");
        return;
    }
    const rt::Point from = stagePoint(*mc1, parentmc1);
    const rt::Point to = parentmc2 ? parentmc2->localToGlobal(local2) : local2;
    if (!addHand(container, KitSymbols::kDragHand)) return;
    fromPos_ = from;
    toPos_ = to;
    slide();
}

void HandTutorial::slide() {
    const rt::Point from = inContainer(fromPos_);
    const rt::Point to = inContainer(toPos_);
    hand_->setPosition(from.x, from.y);
    rt::TweenProps props;
    props.x = to.x;
    props.y = to.y;
    rt::TweenOptions options;
    options.onComplete = [this] { slide(); };
    rt_.tweens.to(owner_, hand_, kDragSeconds, props, std::move(options));
}

void HandTutorial::removeAllStuff() {
    if (hand_) {
        rt_.tweens.killTweensOf(hand_.get());
        if (auto* parent = hand_->parent()) parent->removeChild(hand_.get());
        hand_.reset();
    }
    owner_.reset();
    container_.reset();
    fromPos_ = toPos_ = {};
}
