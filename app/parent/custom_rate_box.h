#pragma once

#include <functional>
#include <string>

#include "app/parent/parent_pop_up.h"
#include "runtime/display/container.h"

class Email;
class ParentalGateHandler;
class ParentLinks;
class RatingRecord;
class SoundManager;
struct ParentConfig;

// The own rate pop-up: to the store's rating page, or a feedback mail, each behind the parental gate.
// Over a game it keeps the game's frame rate; elsewhere it runs at 60.
class CustomRateBox : public ParentPopUp {
  public:
    static constexpr const char* kBundle = "Brimwick_Data/GameSWFs/UI/RateUsPopup";
    // Lies in the install folder itself.
    static constexpr const char* kClickSound = "buttonSound.mp3";

    // `soundManager` answers the sound manager that stands when a sound plays.
    CustomRateBox(rt::Runtime& runtime, const ScreenChangeGuard& screenChange,
                  std::function<SoundManager&()> soundManager, const ParentConfig& config, ParentLinks& links,
                  ParentalGateHandler& gate, Email& email, RatingRecord& record);
    ~CustomRateBox() override;

    // Ignored while it loads or is open.
    void show() { open(); }
    // Closes it, with a gate opened from it. Closed already: nothing.
    void destroy();

    const rt::DisplayObjectPtr& popup() const { return m_popup; }

  private:
    rt::DisplayObjectPtr build(const rt::BundlePtr& bundle) override;
    void forget() override;
    std::optional<double> frameRateOver(const std::string& screen) const override;
    void tapped(const std::string& name);
    // Rate us, once through the gate: the rating counts as done only when the store or the rating
    // service was really reached.
    void rate();
    bool openStore();

    std::function<SoundManager&()> soundManager_;
    const ParentConfig& config_;
    ParentLinks& links_;
    ParentalGateHandler& gate_;
    Email& email_;
    RatingRecord& record_;
    rt::DisplayObjectPtr m_popup;
    rt::ContainerPtr container_;
};
