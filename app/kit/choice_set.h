#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/listeners.h"
#include "runtime/core/owner.h"
#include "runtime/display/container.h"

namespace rt {
class Runtime;
}

// The numbered clips a child picks an answer among (p0.., obj0.., optn1..), with the text each shows
// and one tap handler that learns which one was tapped. Taps go on and off together or one by one.
class ChoiceSet {
  public:
    // The runtime is taken as every kit piece takes it; the taps need only the owner.
    ChoiceSet(rt::Runtime& rt, rt::Owner& owner);
    ~ChoiceSet();
    ChoiceSet(const ChoiceSet&) = delete;
    ChoiceSet& operator=(const ChoiceSet&) = delete;

    // The children of `parent` named prefix + number from `first` on, by number; those collected before
    // are let go. Taps start enabled. Returns how many were found.
    std::size_t collect(const rt::DisplayObjectPtr& parent, std::string_view prefix, int first = 0);
    // The same for clips the game has picked itself, in the order given.
    std::size_t collect(const std::vector<rt::DisplayObjectPtr>& clips);
    // Puts texts[i] into clip i's `txt` and shows it; the clips beyond the texts are hidden. Returns how
    // many are shown.
    std::size_t setTexts(const std::vector<std::string>& texts);
    // Called with the index (in clips()) of an enabled clip that is tapped.
    void onTap(std::function<void(std::size_t index)> fn) { onTap_ = std::move(fn); }
    void setEnabled(bool enabled);
    void setEnabled(std::size_t index, bool enabled);
    bool enabled(std::size_t index) const { return index < enabled_.size() && enabled_[index]; }
    // Lets go of every clip and its tap.
    void clear();

    const std::vector<rt::DisplayObjectPtr>& clips() const { return clips_; }
    std::string text(std::size_t index) const;
    std::size_t size() const { return clips_.size(); }
    // The index of a clip, or size() when it is not one of the set.
    std::size_t indexOf(const rt::DisplayObject* clip) const;

  private:
    void tapped(std::size_t index);

    rt::Owner& owner_;
    std::vector<rt::DisplayObjectPtr> clips_;
    std::vector<rt::ListenerId> taps_;
    std::vector<bool> enabled_;
    std::function<void(std::size_t)> onTap_;
};
