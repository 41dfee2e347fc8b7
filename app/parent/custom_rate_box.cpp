/*
 * Builds the rate pop-up on top of ParentPopUp and turns taps into a store visit, a feedback mail
 * or a plain close. build() wires the taps, tapped() sends the two actions through the parental
 * gate, and both the gated and the plain path end in destroy(). The rating record is marked only
 * when openStore() reports success.
 */
#include "app/parent/custom_rate_box.h"

#include "app/core/helper.h"
#include "app/core/names.h"
#include "app/core/utilities.h"
#include "app/parent/email.h"
#include "app/parent/parent_links.h"
#include "app/parent/parent_rules.h"
#include "app/parent/parental_gate_handler.h"
#include "app/parent/rating_record.h"
#include "app/sound/sound_manager.h"
#include "runtime/engine/runtime.h"

CustomRateBox::CustomRateBox(rt::Runtime& runtime, const ScreenChangeGuard& screenChange,
                             std::function<SoundManager&()> soundManager, const ParentConfig& config,
                             ParentLinks& links, ParentalGateHandler& gate, Email& email,
                             RatingRecord& record)
    : ParentPopUp(runtime, screenChange, kBundle, names::screen::kRatingScreen),
      soundManager_(std::move(soundManager)),
      config_(config),
      links_(links),
      gate_(gate),
      email_(email),
      record_(record) {}

CustomRateBox::~CustomRateBox() = default;

std::optional<double> CustomRateBox::frameRateOver(const std::string& screen) const {
    // A game beneath keeps its own pace.
    if (screen == names::screen::kGameScreen) return std::nullopt;
    return 60;
}

rt::DisplayObjectPtr CustomRateBox::build(const rt::BundlePtr& bundle) {
    auto popup = std::dynamic_pointer_cast<rt::Container>(bundle->child("popup"));
    if (!popup) {
        rt_.log.write("RateUsPopup bundle lacks popup");
        return nullptr;
    }
    m_popup = popup;
    Utilities::scalingHeight(popup.get(), 1.01);
    container_ = rt::Container::create();
    container_->addChild(popup);
    Utilities::placing(popup.get(), Helper::stageCenterX, Helper::stageCenterY);
    // A missing part is logged and skipped, so the pop-up still opens with the parts that are
    // there; only a missing `popup` stops the build.
    for (const char* name : {"ratingMc", "feedbackMc", "cover", "CloseBtn"}) {
        auto child = popup->getChildByName(name);
        if (!child) {
            rt_.log.write(std::string("RateUsPopup bundle lacks popup.") + name);
            continue;
        }
        child->on(rt::PointerType::Tap, owner_,
                  [this, n = std::string(name)](rt::PointerEvent&) { tapped(n); });
    }
    return container_;
}

// Detaches the art before dropping both references, so the pop-up does not stay in the wrapper if
// someone else still holds it.
void CustomRateBox::forget() {
    if (container_) container_->removeChildren();
    container_.reset();
    m_popup.reset();
}

void CustomRateBox::tapped(const std::string& name) {
    soundManager_().playSound(kClickSound);
    if (name == "ratingMc" || name == "feedbackMc") {
        // Cancelling the gate leaves the pop-up as it was; passing it acts and then closes it.
        gate_.AddParentalGate([this, name, alive = owner_.token()] {
            // The gate may be passed after this pop-up has been destroyed or closed. The token is
            // tested first because state() needs a living object.
            if (!rt::isAlive(alive) || state() != PopUpState::Open) return;
            if (name == "ratingMc")
                rate();
            else
                email_.prepareMail();
            destroy();
        });
        return;
    }
    // Reached for the cover and the close button, which need no gate.
    destroy();
}

void CustomRateBox::rate() {
    if (openStore())
        record_.markDone();
    else
        rt_.log.write("Rating page not opened; the rating is not done");
}

// Uses the rating service only when the platform equals kGP and the service says it is supported;
// otherwise the store link is opened. rate() marks the rating done on the returned value alone.
bool CustomRateBox::openStore() {
    const auto& platform = Helper::currentPlatform;
    auto* service = rt_.platform ? rt_.platform->rating.get() : nullptr;
    if (platform != parent_rules::kGP || !service || !service->supported())
        return links_.open(parent_rules::storeRatingLink(config_, platform));
    try {
        service->openStorePage();
        return true;
    } catch (const std::exception&) {
        // A throw counts as not opened: the store link is not tried instead, and the rating stays
        // undone.
        rt_.log.write(parent_rules::kRatingNotSupported);
        return false;
    }
}

void CustomRateBox::destroy() {
    if (state() == PopUpState::Closed) return;
    // The gate goes first, so that it is not left standing over a pop-up that has closed.
    gate_.CloseAndRemoveParentalGate();
    if (close()) soundManager_().playSound(kClickSound);
}
