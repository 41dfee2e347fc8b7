#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/game/base_game.h"
#include "app/games/puzzles/memory_rules.h"

// Memory cards of rhyming pairs: six cards show their words, turn face down after 2000 ms, and the
// child turns two at a time; a rhyming pair sparkles and fades out of play, another pair turns back.
// The victory follows the last pair. The bundle: bg with the cards (every child with an "o" in its
// name: frame 1 `back`, frame 2 `front`, each with `txt`) and the sparkles `star1`, `star2`.
class Optional_MemoryGame : public BaseGame {
  public:
    static constexpr double kPreviewMs = 2000;
    static constexpr double kLookMs = 1500;
    static constexpr double kFadeSeconds = 0.5;
    static constexpr const char* kCardSound = "card flip single.mp3";

    explicit Optional_MemoryGame(const GameKit& kit);
    ~Optional_MemoryGame() override;

    // For tests and players.
    const std::vector<rt::ClipPtr>& cards() const { return cards_; }
    // The word of card i.
    const std::vector<std::string>& cardWords() const { return words_; }
    const std::vector<memory_cards::Pair>& pairs() const { return pairs_; }
    bool takesTaps(std::size_t card) const;
    bool inPlay(std::size_t card) const { return card < inPlay_.size() && inPlay_[card]; }
    const std::vector<std::size_t>& underTest() const { return turned_; }
    int pairsFound() const { return pairCount_; }
    // The cards have turned face down after the preview.
    bool closed() const { return closingDone_; }

  protected:
    void setUp() override;
    // The word puzzles keep their own bulb or none, play their own voices and music, and leave the
    // home button over the opening cover.
    bool hasHintButton() const override { return false; }
    bool speaksAtStart() const override { return false; }
    bool keepsHomeButtonVisible() const override { return true; }
    void onStart() override;
    void cleanUp() override;

  private:
    void closeCards();
    void closingEnded();
    void tap(std::size_t card);
    void judge();
    void right();
    void pairDone(std::size_t a, std::size_t b);
    void wrong();
    void turnDown(std::size_t card);
    void setTaps(bool on);
    void setTaps(std::size_t card, bool on);
    void afterPair();
    rt::ClipPtr side(std::size_t card, const char* name) const;

    rt::ContainerPtr bg_;
    rt::ClipPtr star1_, star2_;
    std::vector<rt::ClipPtr> cards_;
    std::vector<std::string> words_;
    std::vector<memory_cards::Pair> pairs_;
    std::vector<bool> inPlay_;
    std::vector<rt::ListenerId> tapIds_;
    std::vector<std::size_t> turned_;
    int pairCount_ = 0;
    bool closed_ = false;
    bool closingDone_ = false;
    bool ended_ = false;
    rt::TimerId timer_ = 0;
    int insSound_ = 0, clickSound_ = 0, wordSound_ = 0;
};
