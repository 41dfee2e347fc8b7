#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/core/asset_loader.h"
#include "app/parent/popup_state.h"
#include "runtime/core/owner.h"
#include "runtime/display/clip.h"

class AppContext;
class ParentArea;

// The settings pop-up over the home screen: the music switch, the rate button and the privacy and terms
// links, the last three behind the parental gate on "IOS". Each opening loads its bundle anew.
class SettingsHandler {
  public:
    static constexpr const char* kBundle = "Brimwick_Data/GameSWFs/UI/SettingPopUp";
    static constexpr const char* kLinkSound = "Brimwick_Data/MusicFiles/Other Sounds/BubblePop2.mp3";
    static constexpr const char* kSwitchSound = "Brimwick_Data/MusicFiles/Other Sounds/Switch1.mp3";
    static constexpr const char* kCloseSound = "Brimwick_Data/MusicFiles/Other Sounds/ToungueClickDown.mp3";

    SettingsHandler(AppContext& ctx, ParentArea& area);
    ~SettingsHandler();
    SettingsHandler(const SettingsHandler&) = delete;
    SettingsHandler& operator=(const SettingsHandler&) = delete;

    void show();
    // Closes it; while it loads the load is dropped. Closed already: nothing.
    void destroy();

    PopUpState state() const { return state_; }
    const rt::ClipPtr& popup() const { return mc_; }

  private:
    void loaded(const rt::BundlePtr& bundle);
    void drop();
    void wire(const std::string& child, std::function<void()> action, bool gated);
    void switchMusic();
    void rate();
    void openPage(const std::string& link, bool direct);
    void showSoundFrame();

    AppContext& ctx_;
    ParentArea& area_;
    rt::Owner owner_;
    std::unique_ptr<AssetLoader> loader_;
    rt::ClipPtr mc_;
    PopUpState state_ = PopUpState::Closed;
    std::string openedOn_;
};
