/*
 * Holds the state of one intro: its loader, the two display objects, the narration and whether the
 * end was announced. show starts it and the private steps run from load, frame and tap callbacks.
 * finished_ is not set back, so one handler announces its end once.
 */
#pragma once

#include <memory>

#include "app/core/asset_loader.h"
#include "app/core/names.h"
#include "runtime/core/owner.h"
#include "runtime/display/clip.h"

class AppContext;

// The intro with its narration and skip button; sends "ShowHomeScreen" once when it ends or is skipped.
class IntrovideoHandler {
  public:
    explicit IntrovideoHandler(AppContext& ctx) : ctx_(ctx) {}
    ~IntrovideoHandler();
    IntrovideoHandler(const IntrovideoHandler&) = delete;
    IntrovideoHandler& operator=(const IntrovideoHandler&) = delete;

    void show();

    static constexpr const char* kBundle = "Brimwick_Data/GameSWFs/UI/IntroVideo";
    static constexpr const char* kNarration =
        "Brimwick_Data/MusicFiles/Other Sounds/Quillmore Intro - Pellomar with sound.mp3";
    // At the intro's 24 frames per second, frame 181 comes (181 - 1) / 24 = 7.5 seconds in.
    static constexpr int kSkipFrame = 181;
    static constexpr const char* kShowHomeScreen = names::kShowHomeScreen;

    // Null until the bundle has loaded, and again after teardown.
    const rt::ClipPtr& introMc() const { return introMc_; }
    const rt::DisplayObjectPtr& skipBtn() const { return skipBtn_; }
    int narrationId() const { return narrationId_; }
    bool finished() const { return finished_; }

  private:
    void loaded(const rt::BundlePtr& bundle);
    void showSkip();
    void skipTapped();
    void lastFrame();
    void teardown();
    void finish();

    AppContext& ctx_;
    rt::Owner owner_;
    std::unique_ptr<AssetLoader> loader_;
    rt::ClipPtr introMc_;
    rt::DisplayObjectPtr skipBtn_;
    // 0 means there is no narration to stop.
    int narrationId_ = 0;
    bool finished_ = false;
};
