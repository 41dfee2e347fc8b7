#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/display/geometry.h"

namespace rt {

// A web page over the stage. Every navigation the page starts is reported before it happens; the app
// then allows or cancels it.
class WebView {
  public:
    virtual ~WebView() = default;

    enum class Decision { Allow, Cancel };
    using OnNavigation = std::function<Decision(const std::string& location)>;

    virtual void load(const std::string& url) = 0;
    // In stage coordinates. An empty area hides the view.
    virtual void setViewArea(Rect area) = 0;
    virtual void onNavigation(OnNavigation handler) = 0;
    virtual void dispose() = 0;
};

// Headless and in tests: remembers what was asked and lets a test play navigations.
class RecordingWebView : public WebView {
  public:
    void load(const std::string& url) override { loaded.push_back(url); }
    void setViewArea(Rect area) override { this->area = area; }
    void onNavigation(OnNavigation handler) override { handler_ = std::move(handler); }
    void dispose() override {
        disposed = true;
        handler_ = nullptr;
    }

    bool shown() const { return area.width > 0 && area.height > 0; }
    // What the app decided; Allow when no handler listens.
    Decision navigate(const std::string& location) { return handler_ ? handler_(location) : Decision::Allow; }

    std::vector<std::string> loaded;
    Rect area;
    bool disposed = false;

  private:
    OnNavigation handler_;
};

}  // namespace rt
