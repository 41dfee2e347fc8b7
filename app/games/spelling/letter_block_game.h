#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/game/base_game.h"
#include "app/games/spelling/spelling_rules.h"
#include "app/kit/character_reaction.h"
#include "app/kit/drag_piece.h"

// Where the two letter-block games part ways; each game fills it in once.
struct LetterBlockStyle {
    spelling::Board board = spelling::Board::EightBlocks;
    // The guide letter, the blank and the placed letter all show on the block's mc.txt (frames 2 and
    // 3). Else the guide and the blank show on the block's own txt and only the placed letter on frame
    // 3's mc.txt; the board reset also blanks every block's txt.
    bool lettersInBlockMc = true;
    // The walk-in restarts char.mc on "walk"; else the board reset puts char on "walk" and its mc runs on.
    bool walkInRestartsMc = true;
    // char goes back to "idle" after "right"; else it rests on the end of "right".
    bool idleAfterRight = true;
    // char comes to the front of bg at every animation.
    bool characterToFront = true;
    // The exit: char walks to the treat `eatingObject`, eats it and walks off; the blocks go back to
    // frame 1 only then. Else the blocks go back as the replay ends and char leaves by its
    // "walkingAnimation" label, or by a 2 s walk without it.
    bool eatsTreat = false;
};

// The family of letter-block spelling games: a character walks in, the word's letters stand shuffled on
// pieces optnN, the child drags them one at a time from the left into the row of blocks blockN, the
// blocks replay the word, the character leaves and the victory plays; the next pass comes when both have
// ended. Every word is played twice, a guided pass with faint letters and a blank one; "GameOver" after
// the last pass. The bundle:
// mainAct.bg with `char` ("walk", "idle", "right", "wrong", each holding `mc`), the blocks (frame 1
// idle, 2 a slot, 3 filled, `mc` with `txt` on 2 and 3) and the pieces (each with `txt`).
class LetterBlockGame : public BaseGame {
  public:
    static constexpr double kWalkInSeconds = 3;
    static constexpr double kWalkOffSeconds = 2;
    static constexpr double kToTreatSeconds = 5;
    static constexpr double kVictoryDelayMs = 1200;
    static constexpr double kEatingSoundDelayMs = 500;
    static constexpr double kLift = 15;
    static constexpr double kGuideAlpha = 0.3;

    LetterBlockGame(const GameKit& kit, LetterBlockStyle style);
    ~LetterBlockGame() override;

    // The running pass, for tests and players.
    const std::string& word() const { return word_; }
    int wordIndex() const { return wordCounter_; }
    // 1 the guided pass, 2 the blank one, 0 before the first.
    int passOfWord() const { return gameCounter_; }
    int passesBegun() const { return passesBegun_; }
    // Letters placed in this pass.
    std::size_t placed() const { return placed_; }
    bool complete() const { return complete_; }
    // Pieces can be picked: the walk-in has ended and the word is not complete.
    bool takesPieces() const { return walkedIn_ && !complete_; }
    bool canPick(const rt::ClipPtr& piece) const { return takesPieces() && drag_.enabled(piece); }
    const std::vector<int>& row() const { return numbers_; }
    const std::vector<rt::ClipPtr>& blocks() const { return blocks_; }
    const std::vector<rt::ClipPtr>& pieces() const { return pieces_; }
    rt::ClipPtr nextBlock() const { return placed_ < blocks_.size() ? blocks_[placed_] : nullptr; }
    const rt::ClipPtr& character() const { return char_; }
    const rt::ClipPtr& playfield() const { return bg_; }
    const rt::ClipPtr& treat() const { return treat_; }
    const std::vector<std::string>& charLabels() const { return charLabels_; }
    // The letter a block shows as the child sees it (the guide, a blank or the placed letter).
    std::string blockLetter(const rt::ClipPtr& block) const;

  protected:
    void setUp() override;
    void firstRound() override;
    bool hasHintButton() const override { return true; }
    std::string roundWord() const override { return word_; }
    void cleanUp() override;

  private:
    bool playable(std::size_t index);
    bool nextPlayable(int after, int& index);
    void boardReset();
    void setUpPass();
    void walkIn();
    void walkedIn();

    bool pickUp(const rt::ClipPtr& piece);
    void release(const rt::ClipPtr& piece);
    void right(const rt::ClipPtr& piece, const rt::ClipPtr& block);
    void wrong(const rt::ClipPtr& piece);
    void rightEnded();

    void react(const std::string& label, std::function<void()> then = {});
    void idle();
    void toFront(const rt::DisplayObjectPtr& object);
    bool hasLabel(const std::string& label) const;
    void playLetter(const std::string& letter);

    void replay(std::size_t k);
    void exit();
    void walkOff();
    void eat();
    void eaten();
    void blocksToIdle(bool blankText);
    void showVictory();
    void exitEnded();
    void victoryEnded();
    void iterate();

    LetterBlockStyle style_;
    DragPiece drag_;
    CharacterReaction reaction_;

    rt::ClipPtr mainAct_, bg_, char_, treat_;
    double authoredX_ = 0;
    std::vector<std::string> charLabels_;
    // Every child of bg whose name holds "block" or "optn", for the board reset.
    std::vector<rt::ClipPtr> allBlocks_, allPieces_;

    int wordCounter_ = 0;
    int gameCounter_ = 0;
    int passesBegun_ = 0;
    std::string word_;
    std::vector<std::string> wordLetters_, lettersArr_;
    std::vector<int> numbers_;
    std::vector<rt::ClipPtr> blocks_, pieces_;
    std::size_t placed_ = 0;
    bool walkedIn_ = false;
    bool complete_ = false;
    bool playing_ = false;
    bool exitEnded_ = false, victoryEnded_ = false;

    rt::TimerId victoryTimer_ = 0, eatingTimer_ = 0;
    int letterVoice_ = 0;
};
