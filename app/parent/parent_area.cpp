#include "app/parent/parent_area.h"

#include "app/core/app_context.h"
#include "app/core/helper.h"
#include "app/core/names.h"
#include "app/parent/custom_rate_box.h"
#include "app/parent/email.h"
#include "app/parent/parental_gate_handler.h"
#include "app/parent/rate_box.h"
#include "app/parent/settings_handler.h"
#include "runtime/platform/link_opener.h"

ParentArea::ParentArea(AppContext& ctx, ParentConfig cfg)
    : config(std::move(cfg)),
      ctx_(ctx),
      settings_(std::make_unique<SettingsHandler>(ctx, *this)),
      gate_(std::make_unique<ParentalGateHandler>(ctx, *this)),
      rateBox_(std::make_unique<RateBox>(ctx.rt, *this)),
      customRateBox_(std::make_unique<CustomRateBox>(ctx, *this)),
      email_(std::make_unique<Email>(ctx.rt, *this)) {}

// The pop-ups take their art off the stage as they go; the gate before the settings beneath it.
ParentArea::~ParentArea() {
    gate_.reset();
    settings_.reset();
    customRateBox_.reset();
    rateBox_.reset();
    email_.reset();
}

bool ParentArea::openLink(const std::string& link) {
    if (!rt::linkAllowed(link, ParentConfig::allowedSchemes(Helper::currentPlatform))) {
        ctx_.rt.log.write("Refused link: " + link);
        return false;
    }
    if (!ctx_.rt.platform || !ctx_.rt.platform->links) return false;
    return ctx_.rt.platform->links->open(link);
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

void wireParentHooks(AppContext& ctx) {
    AppContext* c = &ctx;
    ctx.parentCorner = std::make_unique<ParentDoors>(ctx);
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
