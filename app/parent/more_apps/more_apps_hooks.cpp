#include "app/parent/more_apps/more_apps_hooks.h"

#include <memory>

#include "app/core/app_context.h"
#include "app/parent/more_apps/more_apps.h"
#include "app/parent/parent_area.h"
#include "app/parent/parental_gate_handler.h"

namespace {

struct MoreAppsService {
    MoreAppsService(AppContext& ctx, more_apps::FeedSettings settings, std::string platform,
                    DynamicMoreApps::OpenLink openLink, DynamicMoreApps::MakeWebView makeWebView,
                    std::function<void()> iconsLoaded)
        : apps(ctx, std::move(settings), std::move(platform), std::move(iconsLoaded)),
          bar(ctx.rt, apps, std::move(openLink), std::move(makeWebView), [&ctx](std::function<void()> pass) {
              ctx.parentArea().gate().AddParentalGate(std::move(pass));
          }) {}
    MoreApps apps;
    DynamicMoreApps bar;
};

}  // namespace

void wireMoreApps(AppContext& ctx, more_apps::FeedSettings settings, std::string platform,
                  DynamicMoreApps::OpenLink openLink, DynamicMoreApps::MakeWebView makeWebView,
                  std::function<void()> iconsLoaded) {
    auto service =
        std::make_shared<MoreAppsService>(ctx, std::move(settings), std::move(platform), std::move(openLink),
                                          std::move(makeWebView), std::move(iconsLoaded));
    ctx.hooks.moreAppsInit = [service] { service->apps.init(); };
    ctx.hooks.moreAppsReady = [service] { return service->apps.isLoadingDone(); };
    ctx.hooks.addMoreAppsBar = [service](rt::Container& container) { service->bar.AddMoreApps(container); };
    ctx.hooks.hideMoreAppsPage = [service] { return service->bar.hideWebView(); };
    ctx.hooks.destroyMoreApps = [service] {
        service->bar.destroy();
        service->apps.destroy();
    };
}
