#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "app/game/base_game.h"
#include "app/games/puzzles/connect_rules.h"
#include "app/kit/character_reaction.h"
#include "app/kit/stage_trace.h"
#include "runtime/display/shape.h"

// The word spelled by a path drawn with one finger across letter tiles; the path's letters show in a
// row of slots. Three words, with the victory between them. The bundle: bg with the tiles letterN
// (frame 1 resting, frame 2 selected, `txt`), mc with the slots TargetobjN (`txt`) and `base` (the
// row's centre), the finger follower `box` and `char` (labels "idle", "right", "wrong" with `mc`).
class Optional_wordConnect : public BaseGame {
  public:
    static constexpr double kFadeInSeconds = 0.2;
    static constexpr double kFadeOutSeconds = 0.4;
    static constexpr double kLineThickness = 10;
    static constexpr double kLineAlpha = 0.75;

    explicit Optional_wordConnect(const GameKit& kit);
    ~Optional_wordConnect() override;

    // For tests and players.
    const std::string& word() const { return word_; }
    // The words the game plays, in order, and how many have begun.
    const std::vector<std::string>& playedWords() const { return words_; }
    int wordsBegun() const { return counter_; }
    // The tiles in this word's shuffled order, with their letters.
    const std::vector<rt::ClipPtr>& tiles() const { return shuffled_; }
    const std::vector<std::string>& tileLetters() const { return letters_; }
    const std::vector<rt::ClipPtr>& slots() const { return slots_; }
    const word_connect::Path& path() const { return path_; }
    bool spelled() const { return spelled_; }
    bool drawing() const { return trace_.following(); }
    bool takesPresses() const { return !downIds_.empty(); }
    const std::shared_ptr<rt::Shape>& rubberBand() const { return line_; }
    const std::shared_ptr<rt::Shape>& segments() const { return line2_; }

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
    void speak();
    void clearBoard();
    void setUpWord();
    void listenTiles(bool on);
    void follow(bool on);
    void press(std::size_t tile, rt::PointerEvent& event);
    void moved(rt::PointerEvent& event);
    void released(rt::PointerEvent& event);
    void check();
    void showFormed();
    void drawSegments();
    void right();
    void wrong();
    void afterRoundVoices(std::function<void()> fn);
    void wordDone();
    void idle();
    void endFades();
    rt::Point tileAt(std::size_t tile) const;

    rt::ContainerPtr bg_, mc_;
    rt::ClipPtr char_;
    rt::DisplayObjectPtr base_, box_;
    std::shared_ptr<rt::Shape> line_, line2_;
    std::vector<rt::ClipPtr> allTiles_, allSlots_;
    std::vector<std::string> words_;
    int counter_ = 0;
    bool musicStarted_ = false;

    // The word.
    std::string word_;
    std::vector<rt::ClipPtr> shuffled_, slots_;
    std::vector<std::string> letters_;
    word_connect::Path path_;
    bool spelled_ = false;
    std::vector<rt::ListenerId> downIds_;
    StageTrace trace_;

    CharacterReaction reaction_;
    int insSound_ = 0, wordSound_ = 0;
};
