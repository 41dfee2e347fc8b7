#pragma once

#include <functional>
#include <string>

#include "app/parent/parent_pop_up.h"
#include "runtime/display/clip.h"

class CustomRateBox;
class SoundManager;
class ParentalGateHandler;
class ParentLinks;
struct ParentConfig;

// The settings pop-up over the home screen: the music switch, the rate button and the privacy and terms
// links, the two links behind the parental gate. Each opening loads its bundle anew.
class SettingsHandler : public ParentPopUp {
  public:
    static constexpr const char* kBundle = "Brimwick_Data/GameSWFs/UI/SettingPopUp";
    static constexpr const char* kLinkSound = "Brimwick_Data/MusicFiles/Other Sounds/BubblePop2.mp3";
    static constexpr const char* kSwitchSound = "Brimwick_Data/MusicFiles/Other Sounds/Switch1.mp3";
    static constexpr const char* kCloseSound = "Brimwick_Data/MusicFiles/Other Sounds/ToungueClickDown.mp3";

    // `soundManager` answers the sound manager that stands when a sound plays.
    SettingsHandler(rt::Runtime& runtime, const ScreenChangeGuard& screenChange,
                    std::function<SoundManager&()> soundManager, const ParentConfig& config,
                    ParentLinks& links, ParentalGateHandler& gate, CustomRateBox& customRateBox);
    ~SettingsHandler() override;

    void show() { open(); }
    // Closes it, with a gate opened from it; while it loads the load is dropped. Closed already: nothing.
    void destroy();

    const rt::ClipPtr& popup() const { return mc_; }

  private:
    rt::DisplayObjectPtr build(const rt::BundlePtr& bundle) override;
    void forget() override { mc_.reset(); }
    bool fits(const std::string& screen) const override;
    void wire(const std::string& child, std::function<void()> action, bool gated);
    void switchMusic();
    void rate();
    void showSoundFrame();

    std::function<SoundManager&()> soundManager_;
    const ParentConfig& config_;
    ParentLinks& links_;
    ParentalGateHandler& gate_;
    CustomRateBox& customRateBox_;
    rt::ClipPtr mc_;
};
