#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/sound/kept_sound.h"
#include "runtime/core/owner.h"
#include "runtime/core/timers.h"
#include "runtime/display/container.h"

class AppContext;

// The hint button of a game, the instruction voice followed by the round's word, the automatic repeat
// of both, and the pulse of the button after wrong answers. One per app context.
class InstructionHandler {
  public:
    static constexpr double kRepeatMs = 20000;
    static constexpr double kButtonHeight = 0.12;  // of the stage height
    static constexpr double kPulseScale = 1.2;
    static constexpr double kPulseHalfSeconds = 0.5;
    static constexpr int kPulses = 3;
    static constexpr double kDisabledTint = 0.5;

    explicit InstructionHandler(AppContext& ctx);
    ~InstructionHandler();
    InstructionHandler(const InstructionHandler&) = delete;
    InstructionHandler& operator=(const InstructionHandler&) = delete;

    // Adds the button to the game's container, disabled, and arms the repeat. A button still shown from
    // an earlier call is removed first.
    void addButton(const rt::ContainerPtr& container);
    // The instruction of the running path entry, then the word's voice (an empty word: none), then the
    // button comes on without counting a wrong answer.
    void playInstructionSound(const std::string& word = {});
    // Enables the button and restarts an armed repeat; never arms one. Counts a wrong answer unless told
    // not to, pulsing the button on the 1st, 6th, 11th, ... of the game.
    void enableButton(bool iswrong = true);
    // Cancels the repeat and disables the button: a right answer.
    void disableButton();
    // Stops the instruction and word voices.
    void stopIns();
    // Stops the voices, the repeat and the pulse, and removes the button.
    void removeAllStuff();

    const rt::DisplayObjectPtr& hintButton() const { return button_; }
    bool buttonEnabled() const { return enabled_; }
    bool repeatArmed() const;
    bool pulsing() const;
    int wrongCount() const { return count_; }
    int instructionSoundId() const { return insSound_.id(); }
    int wordSoundId() const { return wordSound_.id(); }
    const std::string& word() const { return word_; }

  private:
    void startInstruction();
    void instructionEnded(std::uint64_t run);
    void repeat();
    void setLook(bool enabled);
    void pulse();
    void pulseStep();
    void endPulse();
    void armTimer();
    void cancelTimer();

    AppContext& ctx_;
    rt::Owner owner_;       // timer, tap, tweens
    rt::Owner voiceOwner_;  // completions of the voices
    rt::DisplayObjectPtr button_;
    std::weak_ptr<rt::Container> container_;
    std::string word_;
    KeptSound insSound_, wordSound_;
    std::uint64_t run_ = 0;  // counts instruction starts, so only the latest one's end goes on
    bool insEnded_ = false;  // the latest instruction has ended and its word begun
    int count_ = 0;
    rt::TimerId timer_ = 0;
    rt::ListenerId tap_ = 0;
    bool enabled_ = false;
    int tweenCount_ = 0;
    bool pulsing_ = false;
    double scaleX_ = 1, scaleY_ = 1;
};
