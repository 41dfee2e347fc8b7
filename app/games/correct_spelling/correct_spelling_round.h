#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/games/correct_spelling/correct_spelling_rules.h"
#include "app/kit/choice_set.h"
#include "runtime/core/log.h"
#include "runtime/core/owner.h"
#include "runtime/display/display_object.h"

namespace rt {
class Runtime;
}

// The round of the correct-spelling games: the word list shuffled once, three rounds on its first
// words (fewer when the list is shorter), the choice clips in the game's own order, each round's
// spellings on them with one that shows the word, and the taps. The games say where a clip's text
// lives; the list order a round leaves behind is the one the next round starts from.
class CorrectSpellingRound {
  public:
    using TextSetter = std::function<void(const rt::DisplayObjectPtr& choice, const std::string& text)>;

    CorrectSpellingRound(rt::Runtime& rt, rt::Owner& owner, std::string gameName);

    // Shuffles the list in place (the path data's own list) and counts the rounds it allows.
    void takeWords(std::vector<std::string>& words);
    // The clips named prefix + number in `parent`, by number, hidden and on frame 1. Returns how many.
    std::size_t collect(const rt::DisplayObjectPtr& parent, std::string_view prefix, TextSetter setText);

    // Sets up the round of the current word: spellings, texts, visibility and taps on. False (logged)
    // when there is no word left or nothing to show; the clips then stay hidden.
    bool setUp();
    // Called with the place (in list order) of a tapped clip while taps are on.
    void onTap(std::function<void(std::size_t place)> fn);
    void setEnabled(bool enabled) { choices_.setEnabled(enabled); }
    bool takesTaps() const;
    // The round is answered: the next one uses the next word.
    void advance() { ++count_; }

    // Rounds answered, and how many the word list allows (at most three).
    std::size_t count() const { return count_; }
    std::size_t rounds() const { return rounds_; }
    bool done() const { return count_ >= rounds_; }
    // The running round's word, lower-cased, and whether a text is it.
    const std::string& word() const { return word_; }
    bool isRight(const std::string& text) const { return !word_.empty() && text == word_; }

    // The clips in list order, the shown ones first.
    std::size_t size() const { return list_.size(); }
    const rt::DisplayObjectPtr& clip(std::size_t place) const { return list_[place]; }
    const std::vector<rt::DisplayObjectPtr>& list() const { return list_; }
    std::size_t shown() const { return placement_.texts.size(); }
    const std::string& text(std::size_t place) const;
    // The clip that shows the word; nullptr before a playable round.
    rt::DisplayObjectPtr rightClip() const;
    const correct_spelling::Placement& placement() const { return placement_; }

  private:
    void log(const std::string& what) const;

    rt::Runtime& rt_;
    std::string gameName_;
    ChoiceSet choices_;
    TextSetter setText_;
    std::vector<std::string>* words_ = nullptr;
    std::vector<rt::DisplayObjectPtr> list_;
    std::function<void(std::size_t)> onTap_;
    correct_spelling::Placement placement_;
    std::string word_;
    std::size_t count_ = 0, rounds_ = 0;
};
