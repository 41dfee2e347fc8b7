#pragma once

#include "runtime/display/container.h"

// The more-apps update and the bar of other apps on the home screen. Plugged in by the app's launch;
// without one the home screen shows no bar and the back key there only counts toward quitting.
class MoreAppsBar {
  public:
    virtual ~MoreAppsBar() = default;

    // Starts the update of the feed and its icons.
    virtual void moreAppsInit() = 0;
    // The bar's icons have loaded.
    virtual bool moreAppsReady() const = 0;
    virtual void addMoreAppsBar(rt::Container& container) = 0;
    // The home screen goes: the bar, the page and the update.
    virtual void destroyMoreApps() = 0;
    // The more-apps page shows: it is hidden, and the back key does nothing else.
    virtual bool hideMoreAppsPage() = 0;
};
