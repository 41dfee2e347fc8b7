#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/core/asset_loader.h"
#include "app/parent/popup_state.h"
#include "runtime/core/owner.h"
#include "runtime/core/timers.h"
#include "runtime/display/clip.h"

class AppContext;
class ParentArea;

// The grown-up check: a year of birth typed on a keypad, checked a second after the fourth digit.
class ParentalGateHandler {
  public:
    static constexpr const char* kBundle = "Brimwick_Data/GameSWFs/UI/ParentalGate";
    static constexpr double kCheckDelayMs = 1000;

    ParentalGateHandler(AppContext& ctx, ParentArea& area);
    ~ParentalGateHandler();
    ParentalGateHandler(const ParentalGateHandler&) = delete;
    ParentalGateHandler& operator=(const ParentalGateHandler&) = delete;

    // `callback` runs once, if the check passes. Ignored while a gate loads or is open.
    void AddParentalGate(std::function<void()> callback);
    // Cancels without calling back; the screen name goes back to the one the gate found.
    void CloseAndRemoveParentalGate();

    PopUpState state() const { return state_; }
    const rt::ClipPtr& gate() const { return mc_; }
    int count() const { return _count; }
    const std::string& typed() const { return ans; }
    bool checkPending() const { return tmr != 0; }

  private:
    void loaded(const rt::BundlePtr& bundle);
    void keyTapped(const std::string& keyName);
    void check();
    void clearFields();
    void setKeypad(bool on);
    void close();

    AppContext& ctx_;
    ParentArea& area_;
    rt::Owner owner_;
    std::unique_ptr<AssetLoader> loader_;
    rt::ClipPtr mc_;
    rt::DisplayObjectPtr numbers_;
    PopUpState state_ = PopUpState::Closed;
    std::function<void()> callBackFun;
    int _count = 0;
    std::string ans;
    rt::TimerId tmr = 0;
    bool keypadOn_ = false;
    std::string prevScreen_;
};
