#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/game/base_game.h"
#include "app/games/puzzles/word_search_rules.h"
#include "app/kit/character_reaction.h"
#include "app/kit/stage_trace.h"
#include "runtime/display/shape.h"

// The word search: the entry's words hidden in a square grid of letters, listed in a panel beside it.
// The child presses a word's first letter and releases on its last; a word found keeps its line and is
// struck through in the panel. A hand sweeps over a word still hidden at the start, on the bulb and
// 20 s after the last line. When every word is found the character plays its victory and the game ends.
// The bundle: mainAct with `char` ("idle", "right", "wrong", "victory" with `mc`), `bulb`, `taphand`,
// `question_board` (a text field a word), `board.squareBorder`, `_startPt`, `_endPt`, a child named
// "color" + the line colour and maybe `textColorWhite`; the cell symbol `grid` (`txt`, `outline`,
// `hitObj`), square.
class wordSearch : public BaseGame {
  public:
    static constexpr double kHintMs = 20000;
    static constexpr double kSweepSeconds = 2;
    static constexpr double kLineAlpha = 0.5;
    static constexpr double kStrikeThickness = 5;
    static constexpr double kStrikeAlpha = 0.75;
    static constexpr const char* kCellSymbol = "grid";

    explicit wordSearch(const GameKit& kit);
    ~wordSearch() override;

    // For tests and players.
    int side() const { return grid_.side; }
    // The words in list order (upper case), and where each was placed.
    const std::vector<std::string>& searchWords() const { return words_; }
    const std::vector<word_search::Record>& records() const { return grid_.records; }
    const word_search::Grid& grid() const { return grid_; }
    // Cell k (from 1) is cells()[k - 1].
    const std::vector<rt::ClipPtr>& cells() const { return cells_; }
    const rt::ClipPtr& gridClip() const { return gameMc_; }
    const std::vector<std::string>& found() const { return found_; }
    bool drawing() const { return line_ != nullptr; }
    // Lines kept (found words) and strike lines in the panel.
    const std::vector<std::shared_ptr<rt::Shape>>& keptLines() const { return lines_; }
    const std::vector<std::shared_ptr<rt::Shape>>& strikes() const { return strikes_; }
    const rt::DisplayObjectPtr& hand() const { return taphand_; }
    bool sweeping() const { return sweep_ != 0; }
    bool hintTimerSet() const { return hintTimer_ != 0; }
    std::size_t hintWord() const { return tempNumber_; }
    std::uint32_t lineColor() const { return lineColor_; }
    double lineSize() const { return lineSize_; }
    bool ended() const { return ended_; }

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
    // Set-up.
    void readColours();
    bool makeGrid();
    void placeWords();
    void fillPanel();
    void fitGrid();
    void markFirstWord();

    // Play.
    void listenCells(bool on);
    void follow(bool on);
    void press(int cell, rt::PointerEvent& event);
    void moved(rt::PointerEvent& event);
    void released(rt::PointerEvent& event);
    void judge(int end);
    void foundWord(const std::string& word);
    void say(const std::string& word);
    void sayNext();
    void wrongLine();
    void strikeText(std::size_t field);
    void ending();
    void idle();
    void drawLine(rt::Point to);
    int cellUnder(rt::Point stagePoint, bool byHitObj) const;
    rt::Point cellPos(int cell) const;

    // Hint.
    void startTween();
    void sweepOnce();
    void stopHint();
    void setHintTimer();

    rt::ClipPtr mainAct_, char_, gameMc_;
    rt::DisplayObjectPtr bulb_, taphand_, panel_, squareBorder_, startPt_, endPt_;
    std::vector<std::shared_ptr<rt::TextField>> fields_;
    std::uint32_t lineColor_ = 0;
    bool textColor_ = false;
    double lineSize_ = 1;

    std::vector<std::string> words_;
    int dimen_ = 0;
    word_search::Grid grid_;
    std::vector<rt::ClipPtr> cells_;
    double cellWidth_ = 0;

    std::vector<std::string> found_;
    int resCounter_ = 0;
    std::shared_ptr<rt::Shape> line_;
    int start_ = 0, currentTar_ = 0;
    std::vector<std::shared_ptr<rt::Shape>> lines_, strikes_;
    std::vector<rt::ListenerId> downIds_;
    rt::ListenerId bulbId_ = 0;
    StageTrace trace_;
    std::size_t tempNumber_ = 0;
    rt::TimerId hintTimer_ = 0;
    rt::TweenId sweep_ = 0;
    bool ended_ = false;
    // The found words whose voices are due, the first one playing.
    std::deque<std::string> toSay_;

    CharacterReaction reaction_;
};
