#pragma once

#include <memory>
#include <string>

#include "app/core/asset_loader.h"
#include "app/parent/popup_state.h"
#include "runtime/core/owner.h"
#include "runtime/display/container.h"

class AppContext;
class ParentArea;

// The own rate pop-up: to the store's rating page, or a feedback mail. Over a game it keeps the game's
// frame rate; closing gives back the screen name and frame rate it found.
class CustomRateBox {
  public:
    static constexpr const char* kBundle = "Brimwick_Data/GameSWFs/UI/RateUsPopup";
    // Lies in the install folder itself.
    static constexpr const char* kClickSound = "buttonSound.mp3";

    CustomRateBox(AppContext& ctx, ParentArea& area);
    ~CustomRateBox();
    CustomRateBox(const CustomRateBox&) = delete;
    CustomRateBox& operator=(const CustomRateBox&) = delete;

    // Ignored while it loads or is open.
    void show();
    // Closed already: nothing.
    void destroy();

    PopUpState state() const { return state_; }
    const rt::DisplayObjectPtr& popup() const { return m_popup; }
    const std::string& previousScreen() const { return prevScreen; }

  private:
    void loaded(const rt::BundlePtr& bundle);
    void tapped(const std::string& name);
    void openStore();
    void drop();

    AppContext& ctx_;
    ParentArea& area_;
    rt::Owner owner_;
    std::unique_ptr<AssetLoader> loader_;
    rt::DisplayObjectPtr m_popup;
    rt::ContainerPtr container_;
    PopUpState state_ = PopUpState::Closed;
    std::string requestedOn_;
    std::string prevScreen;
    double prevFrameRate_ = 60;
};
