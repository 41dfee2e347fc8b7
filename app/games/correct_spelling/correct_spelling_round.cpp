/*
 * Keeps two views of the same clips: choices_ in the order they were collected, for taps, and
 * list_ in the order of play, which setUp may shuffle. Each setUp takes the word at count_, has
 * the rules assign texts to places, reorders list_ to match and turns the taps on. takeWords and
 * collect must come first, and advance moves on to the next word.
 */
#include "app/games/correct_spelling/correct_spelling_round.h"

#include <algorithm>

#include "app/core/text.h"
#include "app/core/utilities.h"
#include "runtime/display/clip.h"
#include "runtime/engine/runtime.h"

using namespace correct_spelling;

CorrectSpellingRound::CorrectSpellingRound(rt::Runtime& rt, rt::Owner& owner, std::string gameName)
    : rt_(rt), gameName_(std::move(gameName)), choices_(rt, owner) {
    // Translates a collected index into a place. After a reorder of {2, 0, 1}, a tap on the first
    // collected clip has index 0 but reports place 1.
    choices_.onTap([this](std::size_t index) {
        const auto& clip = choices_.clips()[index];
        const auto at = std::find(list_.begin(), list_.end(), clip);
        if (at == list_.end() || !onTap_) return;
        // A copy, so the running handler stays alive even if it calls onTap to replace itself.
        auto fn = onTap_;
        fn(static_cast<std::size_t>(at - list_.begin()));
    });
}

void CorrectSpellingRound::log(const std::string& what) const {
    rt_.log.write(gameName_ + ": " + what);
}

void CorrectSpellingRound::takeWords(std::vector<std::string>& words) {
    // Only the address is kept, so the caller's list must outlive the rounds and stay unchanged
    // while they run.
    words_ = &words;
    Utilities::ShuffleArray(rt_.random, words);
    rounds_ = std::min(words.size(), kRounds);
    count_ = 0;
    if (words.size() < kRounds)
        log("the word list holds " + std::to_string(words.size()) + " words; " + std::to_string(rounds_) +
            " rounds are played");
}

std::size_t CorrectSpellingRound::collect(const rt::DisplayObjectPtr& parent, std::string_view prefix,
                                          TextSetter setText) {
    setText_ = std::move(setText);
    choices_.collect(parent, prefix);
    list_ = choices_.clips();
    for (const auto& c : list_) {
        c->setVisible(false);
        if (auto clip = std::dynamic_pointer_cast<rt::Clip>(c)) clip->gotoAndStop(1);
    }
    choices_.setEnabled(false);
    if (list_.empty()) log("the bundle has no choice clips " + std::string(prefix) + "0, ...");
    return list_.size();
}

void CorrectSpellingRound::onTap(std::function<void(std::size_t place)> fn) {
    onTap_ = std::move(fn);
}

bool CorrectSpellingRound::setUp() {
    // Cleared first, so that running out of words leaves no text right and no clip shown.
    placement_ = {};
    word_.clear();
    choices_.setEnabled(false);
    for (const auto& c : list_) c->setVisible(false);
    if (!words_ || count_ >= rounds_) {
        log("no word left for round " + std::to_string(count_ + 1));
        return false;
    }
    word_ = text::lower((*words_)[count_]);
    const auto offered = spellings(word_, rt_.random);
    placement_ = place(offered, list_.size(), word_, rt_.random);
    if (offered.size() < list_.size())
        log("\"" + word_ + "\" has " + std::to_string(offered.size()) + " spellings for " +
            std::to_string(list_.size()) + " choices; the others are hidden");
    if (!placement_.right) {
        log("\"" + word_ + "\" cannot be shown on any choice");
        return false;
    }
    // order[k] names the old place of the clip now at k, while texts[k] already belongs to the new
    // place k; the list must therefore be rebuilt before any text is set.
    std::vector<rt::DisplayObjectPtr> reordered;
    for (std::size_t k : placement_.order) reordered.push_back(list_[k]);
    list_ = std::move(reordered);
    for (std::size_t k = 0; k < placement_.texts.size(); ++k) {
        if (setText_) setText_(list_[k], placement_.texts[k]);
        list_[k]->setVisible(true);
    }
    choices_.setEnabled(true);
    return true;
}

bool CorrectSpellingRound::takesTaps() const {
    for (std::size_t i = 0; i < choices_.size(); ++i)
        if (choices_.enabled(i)) return true;
    return false;
}

const std::string& CorrectSpellingRound::text(std::size_t place) const {
    // Static, so the reference returned for a hidden or out-of-range place stays valid.
    static const std::string none;
    return place < placement_.texts.size() ? placement_.texts[place] : none;
}

rt::DisplayObjectPtr CorrectSpellingRound::rightClip() const {
    return placement_.right && *placement_.right < list_.size() ? list_[*placement_.right] : nullptr;
}
