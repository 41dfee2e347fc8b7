#pragma once

#include <memory>

#include "app/core/asset_loader.h"
#include "app/sound/kept_sound.h"
#include "runtime/core/owner.h"
#include "runtime/core/timers.h"
#include "runtime/display/clip.h"

class AppContext;

// The home screen: full-screen art with its play button, the built-in settings button 1200 ms after it
// has loaded, and the place of the more-apps bar. Built anew each time it is shown.
class Homescreen {
  public:
    static constexpr const char* kBundle = "Brimwick_Data/HomeScreen";
    static constexpr const char* kContainerName = "HomeScreenContainer";
    static constexpr const char* kSettingBtn = "SettingBtn";
    static constexpr const char* kSettingsClick =
        "Brimwick_Data/MusicFiles/Other Sounds/ToungueClickDown.mp3";
    static constexpr const char* kPlayClick = "Pop Click 2.mp3";
    static constexpr double kDelayMs = 1200;

    explicit Homescreen(AppContext& ctx);
    ~Homescreen();
    Homescreen(const Homescreen&) = delete;
    Homescreen& operator=(const Homescreen&) = delete;

    // Shown again while up, it is first taken down.
    void showHomeScreen();
    // The teardown, handed to the wipe that leaves the screen.
    void removeAllStuff();
    // The more-apps bar when its icons are ready, otherwise the more-apps update is started again.
    void AddMoreApps();

    bool shown() const { return shown_; }
    const rt::ContainerPtr& container() const { return container_; }
    const rt::ClipPtr& mainAct() const { return mainAct_; }
    const rt::DisplayObjectPtr& settingsButton() const { return settingBtn_; }

    // The built-in settings button: its art lies left of and below its origin.
    static void defineSettingBtn(rt::SymbolRegistry& symbols);

  private:
    void loaded(const rt::BundlePtr& bundle);
    void delayedStep();
    void armDelayedStep(double ms);
    void playTapped();
    void settingsTapped();

    AppContext& ctx_;
    rt::Owner owner_;
    std::unique_ptr<AssetLoader> loader_;
    rt::ContainerPtr container_;
    rt::ClipPtr mainAct_;
    rt::ClipPtr playBtn_;
    rt::DisplayObjectPtr settingBtn_;
    rt::TimerId delayed_ = 0;
    double delayedDue_ = 0;
    KeptSound playSnd_, settingsSnd_;
    bool shown_ = false;
    bool leaving_ = false;
};
