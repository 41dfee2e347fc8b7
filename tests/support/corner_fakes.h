#pragma once

#include <functional>
#include <memory>

#include "app/core/app_context.h"
#include "app/core/more_apps_bar.h"
#include "app/core/parent_corner.h"

namespace rt::testing {

// A parent corner of calls: an unset one does nothing.
struct FakeParentCorner : ParentCorner {
    void showSettings() override {
        if (settings) settings();
    }
    void showRatePopUp() override {
        if (rating) rating();
    }

    std::function<void()> settings, rating;
};

// A more-apps bar of calls: an unset one does nothing, and never ready nor showing a page unless told.
struct FakeMoreAppsBar : MoreAppsBar {
    void moreAppsInit() override {
        if (init) init();
    }
    bool moreAppsReady() const override { return ready && ready(); }
    void addMoreAppsBar(rt::Container& container) override {
        if (add) add(container);
    }
    void destroyMoreApps() override {
        if (destroy) destroy();
    }
    bool hideMoreAppsPage() override { return hidePage && hidePage(); }

    std::function<void()> init, destroy;
    std::function<bool()> ready, hidePage;
    std::function<void(rt::Container& container)> add;
};

// Each sets a fresh fake in place of the context's own and hands it back; the context holds it.
inline FakeParentCorner& fakeParentCorner(AppContext& ctx) {
    auto fake = std::make_unique<FakeParentCorner>();
    auto& held = *fake;
    ctx.parentCorner = std::move(fake);
    return held;
}
inline FakeMoreAppsBar& fakeMoreAppsBar(AppContext& ctx) {
    auto fake = std::make_unique<FakeMoreAppsBar>();
    auto& held = *fake;
    ctx.moreAppsBar = std::move(fake);
    return held;
}

}  // namespace rt::testing
