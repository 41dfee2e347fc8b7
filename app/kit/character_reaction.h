#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "runtime/core/owner.h"
#include "runtime/core/timers.h"
#include "runtime/display/clip.h"

namespace rt {
class Runtime;
}

// A character's reaction: the character goes to a label and plays an inner clip (or its own timeline)
// to the end, then a follow-up runs. One reaction at a time: the newest call wins and the follow-up of
// a replaced one never runs. All it registers belongs to the owner given, and goes with it.
class CharacterReaction {
  public:
    CharacterReaction(rt::Runtime& rt, rt::Owner& owner);
    ~CharacterReaction();
    CharacterReaction(const CharacterReaction&) = delete;
    CharacterReaction& operator=(const CharacterReaction&) = delete;

    // Where the played clip stops at its end: on its last frame, or on the one before it (for art whose
    // last frame already shows the next pose).
    enum class Rest { Last, BeforeLast };

    // The character goes to `label` and stops there; its child `inner` plays from frame 1, and at its
    // last frame stops (where `rest` says) and `then` runs (with `loop`: plays from frame 1 again
    // instead, until the next call or drop()). A one-frame inner clip finishes on the next tick. With
    // `inner` empty the character itself plays from the label to the frame before the next label (or
    // its last frame) and stops there. A missing character, label or inner clip: false, and `then` runs
    // at once.
    bool play(const rt::ClipPtr& character, const std::string& label, const std::string& inner,
              std::function<void()> then = {}, bool loop = false, Rest rest = Rest::Last);
    // Forgets the running reaction: its follow-up never runs; the character stays where it stands.
    void drop();
    // A reaction runs and its follow-up (or its next loop) is still to come.
    bool pending() const;
    // `done` runs when the running reaction next ends a pass: after its follow-up, or at the end of its
    // current loop (the loop goes on). With no reaction running it runs at once; a drop() or a newer
    // play() forgets it.
    void afterPass(std::function<void()> done);

  private:
    void finish(std::uint64_t run);

    rt::Runtime& rt_;
    rt::Owner& owner_;
    std::uint64_t run_ = 0;
    // The running reaction.
    rt::ClipPtr character_;
    rt::OwnerToken token_;
    std::string label_, inner_;
    std::function<void()> then_;
    std::function<void()> passEnd_;
    bool loop_ = false;
    Rest rest_ = Rest::Last;
    std::weak_ptr<rt::Clip> target_;  // the clip that plays: inner, or the character itself
    std::weak_ptr<rt::Clip> hooked_;
    int hookFrame_ = 0;
    int stopFrame_ = 0;
    rt::TimerId timer_ = 0;
};
