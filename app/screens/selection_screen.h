#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/asset_loader.h"
#include "app/core/names.h"
#include "app/sound/kept_sound.h"
#include "runtime/core/owner.h"
#include "runtime/display/clip.h"
#include "runtime/display/scroller.h"

class AppContext;

// The set-selection screen: a strip of set buttons wider than the stage, scrolled by touch, and a back
// button. Tapping a set makes it AppData::CurrentSet and opens its path.
class SelectionScreen {
  public:
    static constexpr const char* kBundle = "Brimwick_Data/SelectionScreen";
    static constexpr const char* kContainerName = "SelectionScreen_Container";
    static constexpr const char* kScrollName = names::target::kSelectionScreen;  // named after its screen
    static constexpr const char* kSetClick = "Menu Button.mp3";
    static constexpr const char* kBackClick = "Catch click-full.mp3";

    explicit SelectionScreen(AppContext& ctx);
    ~SelectionScreen();
    SelectionScreen(const SelectionScreen&) = delete;
    SelectionScreen& operator=(const SelectionScreen&) = delete;

    void showSelectionScreen();
    // The back button and the back key: to the home screen.
    void goHome();
    // The teardown, handed to the wipes that leave the screen.
    void removeAllStuff();

    bool shown() const { return shown_; }
    // Shown, or up without its bundle: either way the back key leads home from here.
    bool standing() const { return shown_ || broken_; }
    // Where the strip stood when a set was last opened; (0, 0) at launch, never saved.
    rt::Point ScrollPoint;
    const rt::ContainerPtr& container() const { return container_; }
    const std::shared_ptr<rt::Scroller>& scroller() const { return scroller_; }
    // The set buttons that take taps.
    const std::vector<rt::DisplayObjectPtr>& setButtons() const { return setButtons_; }

    // "Set_" and a set number 1 to 17, and a set that the path data holds with at least one entry.
    static bool isPlayableSet(AppContext& ctx, const std::string& name);

  private:
    void loaded(const rt::BundlePtr& bundle);
    void broken();
    void setTapped(const std::string& name);
    void armButtons();
    void switchOff();
    std::function<void()> stayIfRefused();

    AppContext& ctx_;
    rt::Owner owner_;
    rt::Owner buttons_;  // the taps of the set buttons and the back button
    std::unique_ptr<AssetLoader> loader_;
    rt::ContainerPtr container_;
    rt::DisplayObjectPtr clip_, sets_, backButton_;
    rt::ContainerPtr hitArea_;
    std::shared_ptr<rt::Scroller> scroller_;
    std::vector<rt::DisplayObjectPtr> setButtons_;
    KeptSound setSnd_, backSnd_;
    bool shown_ = false;
    bool broken_ = false;
    bool leaving_ = false;
};
