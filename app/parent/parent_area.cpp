#include "app/parent/parent_area.h"

#include "app/core/app_context.h"
#include "app/core/names.h"
#include "app/parent/custom_rate_box.h"
#include "app/parent/email.h"
#include "app/parent/parental_gate_handler.h"
#include "app/parent/rate_box.h"
#include "app/parent/settings_handler.h"

namespace {

// The context may drop its sound manager and make another; the pop-ups play on the one that stands.
std::function<SoundManager&()> standingSoundManager(AppContext& ctx) {
    return [&ctx]() -> SoundManager& { return ctx.soundManager(); };
}

}  // namespace

ParentArea::ParentArea(AppContext& ctx, ParentConfig cfg)
    : config(std::move(cfg)),
      links_(ctx.rt),
      ratingRecord_(ctx.rt.store),
      email_(std::make_unique<Email>(ctx.rt, config, links_)),
      gate_(std::make_unique<ParentalGateHandler>(ctx.rt, ctx.screenChange, config)),
      customRateBox_(std::make_unique<CustomRateBox>(ctx.rt, ctx.screenChange, standingSoundManager(ctx),
                                                     config, links_, *gate_, *email_, ratingRecord_)),
      rateBox_(std::make_unique<RateBox>(ctx.rt, ratingRecord_, *customRateBox_)),
      settings_(std::make_unique<SettingsHandler>(ctx.rt, ctx.screenChange, standingSoundManager(ctx), config,
                                                  links_, *gate_, *customRateBox_)) {}

// The pop-ups take their art off the stage as they go; the gate before the settings beneath it.
ParentArea::~ParentArea() {
    gate_.reset();
    settings_.reset();
    customRateBox_.reset();
    rateBox_.reset();
    email_.reset();
}

namespace {

// The parent area is made at the first door opened.
class ParentDoors : public ParentCorner {
  public:
    explicit ParentDoors(AppContext& ctx) : ctx_(ctx) {}
    void showSettings() override { ctx_.parentArea().settings().show(); }
    void showRatePopUp() override { ctx_.parentArea().rateBox().showRatePopUp(); }

  private:
    AppContext& ctx_;
};

}  // namespace

void setParentCorner(AppContext& ctx) {
    ctx.parentCorner = std::make_unique<ParentDoors>(ctx);
}

// A back key on a pop-up never makes the parent area: with none made, nothing of it is open.
void addParentBackRows(AppContext& ctx) {
    AppContext* c = &ctx;
    auto& rows = ctx.backKeyRows;
    rows.add(names::screen::kSettingsScreen, "parent", [c] {
        if (c->hasParentArea()) c->parentArea().settings().destroy();
    });
    rows.add(names::screen::kParentalGate, "parent", [c] {
        if (c->hasParentArea()) c->parentArea().gate().CloseAndRemoveParentalGate();
    });
    rows.add(names::screen::kRatingScreen, "parent", [c] {
        if (c->hasParentArea()) c->parentArea().customRateBox().destroy();
    });
}
