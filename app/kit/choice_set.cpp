/*
 * Keeps a list of clips, each with a tap listener and an on/off flag, and passes taps on by index.
 * Both forms of collect() end in the one that clears the old set and fills the three lists in
 * step. tapped() then checks the flag, so disabling a clip leaves its listener in place.
 */
#include "app/kit/choice_set.h"

#include <algorithm>

#include "app/core/bundle_children.h"

ChoiceSet::ChoiceSet(rt::Runtime&, rt::Owner& owner) : owner_(owner) {}

ChoiceSet::~ChoiceSet() {
    clear();
}

std::size_t ChoiceSet::collect(const rt::DisplayObjectPtr& parent, std::string_view prefix, int first) {
    std::vector<rt::DisplayObjectPtr> clips;
    for (auto& [number, clip] : bundle::numbered(parent, prefix))
        if (number >= first) clips.push_back(clip);
    return collect(clips);
}

std::size_t ChoiceSet::collect(const std::vector<rt::DisplayObjectPtr>& clips) {
    clear();
    for (const auto& clip : clips) {
        // Null entries take no index: if the second of three is null, the third gets index 1.
        if (!clip) continue;
        const std::size_t index = clips_.size();
        clips_.push_back(clip);
        enabled_.push_back(true);
        taps_.push_back(
            clip->on(rt::PointerType::Tap, owner_, [this, index](rt::PointerEvent&) { tapped(index); }));
    }
    return clips_.size();
}

void ChoiceSet::tapped(std::size_t index) {
    if (!owner_.alive() || !enabled(index)) return;
    // Copied: the handler may collect anew.
    auto fn = onTap_;
    if (fn) fn(index);
}

std::size_t ChoiceSet::setTexts(const std::vector<std::string>& texts) {
    for (std::size_t i = 0; i < clips_.size(); ++i) {
        // With five clips and three texts, the last two are hidden; their enabled flags do not
        // change.
        clips_[i]->setVisible(i < texts.size());
        if (i < texts.size()) bundle::setTextOf(clips_[i], texts[i]);
    }
    return std::min(texts.size(), clips_.size());
}

void ChoiceSet::setEnabled(bool enabled) {
    enabled_.assign(clips_.size(), enabled);
}

void ChoiceSet::setEnabled(std::size_t index, bool enabled) {
    // An index outside the set is ignored.
    if (index < enabled_.size()) enabled_[index] = enabled;
}

void ChoiceSet::clear() {
    // The listeners must come off while clips_ and taps_ still match.
    for (std::size_t i = 0; i < clips_.size(); ++i)
        if (taps_[i]) clips_[i]->off(rt::PointerType::Tap, taps_[i]);
    clips_.clear();
    taps_.clear();
    enabled_.clear();
}

std::string ChoiceSet::text(std::size_t index) const {
    return index < clips_.size() ? bundle::textOf(clips_[index]) : std::string();
}

std::size_t ChoiceSet::indexOf(const rt::DisplayObject* clip) const {
    for (std::size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].get() == clip) return i;
    return clips_.size();
}
