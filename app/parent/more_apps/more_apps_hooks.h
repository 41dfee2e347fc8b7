#pragma once

#include <string>

#include "app/parent/more_apps/dynamic_more_apps.h"
#include "app/parent/more_apps/more_apps_rules.h"

class AppContext;

// Sets the context's more-apps update and bar (AppContext::moreAppsBar), which live as long. A tapped icon
// opens the parent area's gate first. Without an opener a tapped link is only logged; without a web view
// maker "html" entries show nothing. `iconsLoaded` runs each time the bar's icons have loaded.
void wireMoreApps(AppContext& ctx, more_apps::FeedSettings settings, std::string platform,
                  DynamicMoreApps::OpenLink openLink = {}, DynamicMoreApps::MakeWebView makeWebView = {},
                  std::function<void()> iconsLoaded = {});
