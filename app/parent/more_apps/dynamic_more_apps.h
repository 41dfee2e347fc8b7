#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/parent/more_apps/images_loader.h"
#include "runtime/core/owner.h"
#include "runtime/display/container.h"
#include "runtime/display/scroller.h"
#include "runtime/platform/web_view.h"

namespace rt {
class Runtime;
}  // namespace rt
class MoreApps;

// The strip of the feed's apps along the bottom of the home screen: the panel, the marker, the icons in
// a horizontal scroll area, and the web view for "html" entries, made when a page is shown.
class DynamicMoreApps {
  public:
    // False when the link could not be handed to the system.
    using OpenLink = std::function<bool(const std::string& link)>;
    using MakeWebView = std::function<std::unique_ptr<rt::WebView>()>;
    // Opens the parental gate; `pass` runs once it has been passed.
    using Gate = std::function<void(std::function<void()> pass)>;

    // The app always gives the gate; without one (the bar's own tests) a tap acts at once.
    DynamicMoreApps(rt::Runtime& runtime, const MoreApps& apps, OpenLink openLink, MakeWebView makeWebView,
                    Gate gate = {});
    ~DynamicMoreApps();
    DynamicMoreApps(const DynamicMoreApps&) = delete;
    DynamicMoreApps& operator=(const DynamicMoreApps&) = delete;

    void AddMoreApps(rt::Container& container);
    void destroy();

    bool standing() const { return panel_ != nullptr; }
    bool webViewShown() const { return webShown_; }
    // The back key while the page shows: the page goes, nothing else happens.
    bool hideWebView();
    const std::vector<LoadedImage>& icons() const { return icons_; }
    rt::DisplayObjectPtr panel() const { return panel_; }
    rt::DisplayObjectPtr marker() const { return marker_; }
    rt::WebView* webView() const { return webView_.get(); }

    static constexpr const char* kPanel = "moreAppsPanelBG1";
    static constexpr const char* kMarker = "ads1";
    static constexpr const char* kMarkerLabel = "More apps (ad)";
    static constexpr const char* kSpacer = "blankMc1";
    static constexpr const char* kScrollName = "Scroll";
    static constexpr const char* kStoreLink = "amzn://apps/android?asin=";

  private:
    void tapped(const LoadedImage& icon);
    void act(const LoadedImage& icon);
    void showPage(const std::string& link);
    rt::WebView::Decision navigated(const std::string& location);
    void open(const std::string& link);
    void setWebShown(bool shown);
    rt::DisplayObjectPtr symbol(const char* name);

    rt::Runtime& rt_;
    const MoreApps& apps_;
    OpenLink openLink_;
    MakeWebView makeWebView_;
    Gate gate_;
    rt::Owner owner_;  // the icons' taps
    rt::Container* home_ = nullptr;
    rt::DisplayObjectPtr panel_;
    rt::DisplayObjectPtr marker_;
    rt::ContainerPtr iconsContainer_;
    rt::ContainerPtr hitArea_;
    std::shared_ptr<rt::Scroller> scroller_;
    std::vector<LoadedImage> icons_;
    std::unique_ptr<rt::WebView> webView_;
    bool webShown_ = false;
};
