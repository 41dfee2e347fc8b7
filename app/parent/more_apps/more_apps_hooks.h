#pragma once

#include <string>

#include "app/parent/more_apps/dynamic_more_apps.h"
#include "app/parent/more_apps/more_apps_rules.h"

class AppContext;

// Plugs the more-apps update and bar into the app's hooks; both live as long as the hooks. A tapped icon
// opens the parent area's gate first. Without an opener a tapped link is only logged; without a web view
// maker "html" entries show nothing. `iconsLoaded` runs each time the bar's icons have loaded.
void wireMoreApps(AppContext& ctx, more_apps::FeedSettings settings, std::string platform,
                  DynamicMoreApps::OpenLink openLink = {}, DynamicMoreApps::MakeWebView makeWebView = {},
                  std::function<void()> iconsLoaded = {});
