#pragma once

#include <functional>
#include <string>

#include "app/parent/gate_keypad.h"
#include "app/parent/parent_pop_up.h"
#include "runtime/core/timers.h"
#include "runtime/display/clip.h"
#include "runtime/display/shape.h"

struct ParentConfig;

// The grown-up check before every way out of the app: a year of birth typed on a keypad, checked a
// second after the fourth digit. After wrong years the keypad rests, shown by the art's `restMc` with
// the time left in its `restTxt`; the rest is kept in the store, so closing the gate or the app does
// not end it.
class ParentalGateHandler : public ParentPopUp {
  public:
    static constexpr const char* kBundle = "Brimwick_Data/GameSWFs/UI/ParentalGate";
    static constexpr double kCheckDelayMs = GateKeypad::kCheckDelayMs;

    ParentalGateHandler(rt::Runtime& runtime, const ScreenChangeGuard& screenChange,
                        const ParentConfig& config);
    ~ParentalGateHandler() override;

    // `callback` runs once, if the check passes, after the gate has gone. Ignored while a gate loads or
    // is open.
    void AddParentalGate(std::function<void()> callback);
    // Cancels without calling back.
    void CloseAndRemoveParentalGate() { close(); }

    const rt::ClipPtr& gate() const { return mc_; }
    int count() const { return static_cast<int>(keypad_.typed().size()); }
    const std::string& typed() const { return keypad_.typed(); }
    bool checkPending() const { return tmr != 0; }
    bool resting() const { return keypad_.resting(now()); }
    // The device clock, moved on by the runtime's own clock since this object was made.
    double now() const;

  private:
    rt::DisplayObjectPtr build(const rt::BundlePtr& bundle) override;
    void forget() override;
    void keyTapped(const std::string& keyName);
    void check();
    void clearFields();
    void setKeypad(bool on);
    // Shows the rest and its time left while it lasts, else the keypad taking keys.
    void showRest();
    void readAttempts();
    void saveAttempts();

    const ParentConfig& config_;
    rt::ClipPtr mc_;
    rt::DisplayObjectPtr numbers_;
    rt::DisplayObjectPtr rest_;
    rt::TextField* restText_ = nullptr;
    std::function<void()> callBackFun;
    GateKeypad keypad_;
    rt::TimerId tmr = 0;
    rt::TimerId restTimer_ = 0;
    double clockAtStart_ = 0;
    double runtimeAtStart_ = 0;
};
