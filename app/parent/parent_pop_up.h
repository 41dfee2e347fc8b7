#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/core/asset_loader.h"
#include "app/parent/popup_state.h"
#include "runtime/core/owner.h"
#include "runtime/display/display_object.h"

class ScreenChangeGuard;

// A pop-up of the parent area laid over the current screen. Each opening loads its bundle anew; its taps
// and timers are made under `owner_`, so that closing cancels them all. It remembers the screen name
// and the frame rate it found, and gives them back when it closes, but only while it is still on top:
// a screen that took over meanwhile keeps its own. A load that ends while the screen changes is dropped.
class ParentPopUp {
  public:
    ParentPopUp(rt::Runtime& runtime, const ScreenChangeGuard& screenChange, std::string bundle,
                std::string screenName);
    virtual ~ParentPopUp();
    ParentPopUp(const ParentPopUp&) = delete;
    ParentPopUp& operator=(const ParentPopUp&) = delete;

    PopUpState state() const { return state_; }
    // The screen name it found when it opened.
    const std::string& previousScreen() const { return prevScreen_; }
    bool onTop() const;

  protected:
    // Asks for the bundle. Ignored while it loads or is open; a missing file frees it again at once.
    void open();
    // Takes it down and, when it was open and still on top, gives back what it found. While it loads,
    // the load is dropped. True when it was open.
    bool close();

    // Lays the loaded pop-up out and makes its taps; returns what goes on top of the stage, or null when
    // the bundle lacks it (logged), which drops the load.
    virtual rt::DisplayObjectPtr build(const rt::BundlePtr& bundle) = 0;
    // Drops what build() kept; the base has already taken the art off the stage.
    virtual void forget() {}
    // Whether it may open over that screen (the one it was asked on, still current).
    virtual bool fits(const std::string& screen) const;
    // Its frame rate over that screen while open; none keeps the one found.
    virtual std::optional<double> frameRateOver(const std::string& screen) const;

    rt::Runtime& rt_;
    rt::Owner owner_;

  private:
    void loaded(const rt::BundlePtr& bundle);
    void drop();

    const ScreenChangeGuard& screenChange_;
    std::string bundle_;
    std::string screenName_;
    std::unique_ptr<AssetLoader> loader_;
    rt::DisplayObjectPtr art_;
    PopUpState state_ = PopUpState::Closed;
    std::string requestedOn_;
    std::string prevScreen_;
    double prevFrameRate_ = 60;
};
