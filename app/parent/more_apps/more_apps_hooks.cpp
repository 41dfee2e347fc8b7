/*
 * Joins the feed update and the bar into one service behind the MoreAppsBar interface and hands it
 * to the app context. Calls from the home screen and the back key are passed on to apps_ or bar_;
 * only destroyMoreApps() reaches both, taking down the bar before the update is stopped.
 */
#include "app/parent/more_apps/more_apps_hooks.h"

#include <memory>

#include "app/core/app_context.h"
#include "app/parent/more_apps/more_apps.h"
#include "app/parent/parent_area.h"
#include "app/parent/parental_gate_handler.h"

namespace {

// The update and the bar as the home screen and the back key reach them.
class MoreAppsService : public MoreAppsBar {
  public:
    MoreAppsService(AppContext& ctx, more_apps::FeedSettings settings, std::string platform,
                    DynamicMoreApps::OpenLink openLink, DynamicMoreApps::MakeWebView makeWebView,
                    std::function<void()> iconsLoaded)
        : apps_(ctx.rt, std::move(settings), std::move(platform), std::move(iconsLoaded)),
          bar_(ctx.rt, apps_, std::move(openLink), std::move(makeWebView),
               [&ctx](std::function<void()> pass) {
                   // The parent area is looked up at the tap, not when the service is built; ctx
                   // is held by reference and must outlive the service.
                   ctx.parentArea().gate().AddParentalGate(std::move(pass));
               }) {}

    void moreAppsInit() override { apps_.init(); }
    bool moreAppsReady() const override { return apps_.isLoadingDone(); }
    void addMoreAppsBar(rt::Container& container) override { bar_.AddMoreApps(container); }
    void destroyMoreApps() override {
        bar_.destroy();
        apps_.destroy();
    }
    bool hideMoreAppsPage() override { return bar_.hideWebView(); }

  private:
    // Declared before bar_, which keeps a reference to it: members are built in this order and
    // destroyed in reverse.
    MoreApps apps_;
    DynamicMoreApps bar_;
};

}  // namespace

void wireMoreApps(AppContext& ctx, more_apps::FeedSettings settings, std::string platform,
                  DynamicMoreApps::OpenLink openLink, DynamicMoreApps::MakeWebView makeWebView,
                  std::function<void()> iconsLoaded) {
    ctx.moreAppsBar =
        std::make_unique<MoreAppsService>(ctx, std::move(settings), std::move(platform), std::move(openLink),
                                          std::move(makeWebView), std::move(iconsLoaded));
}
