#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/game/base_game.h"
#include "app/games/rhyming/rhyme_rules.h"
#include "app/kit/character_reaction.h"
#include "app/kit/choice_set.h"
#include "app/kit/shake.h"

// Where the games of the rhyme round part ways; each game fills it in once.
struct RhymeStyle {
    // The playfield: the root child "bg", or mainAct.bg (mainAct sized on frame 1, shown on frame 2).
    bool mainAct = false;

    enum class Appear {
        // The targets fade in at the deal.
        Fade,
        // The animal's frame-1 inside plays first; its end deals the words, shown at once.
        Entrance,
        // The animal's "play" intro, then its "blow" carries the (unseen) targets along with its blown
        // bubbles; the blow's end shows them.
        Blow,
    };
    Appear appear = Appear::Fade;
    double fadeInSeconds = 0.5;
    // Taps (and the round-1 hand) wait for the fade-in's end; else they come with the deal.
    bool tapsAfterFadeIn = false;
    // The animal at the deal: shown and sent to "idle", or shown on frame 1.
    bool animalIdleAtDeal = true;
    // Every target on "idle" at the deal, the inside of each wrong one played from frame 1; else wrong
    // words on frame 1 and right words on "idle".
    bool idleForAll = false;
    double fadeOutSeconds = 0.5;

    // A right tap: the right sound at once, and maybe an effect (in the Sfx folder) with it.
    bool rightSoundAtTap = true;
    const char* tapEffect = nullptr;
    // The right sound when the burst has ended instead.
    bool rightSoundAtBurstEnd = false;

    // The animal's reactions: label and inner clip; no wrong label, no wrong reaction.
    const char* rightLabel = "right";
    const char* rightInner = "inside";
    const char* wrongLabel = "wrong";
    // Taps come back at the earlier of the shake's end and the wrong reaction's end (else the shake's).
    bool tapsBackOnWrongReaction = false;
};

// The rhyme round of the family: the child hears a prompt word that is never shown and taps every word
// target (p0, p1, ... of the playfield, each with its inside.txt) that rhymes with it. A right target
// bursts and goes; a wrong one shakes and stays. Three rounds on three rhyme groups of the word list,
// a victory after each, "GameOver" after the third.
class RhymeRound : public BaseGame {
  public:
    RhymeRound(const GameKit& kit, RhymeStyle style);
    ~RhymeRound() override;

    // The running round, for tests and players.
    const rhyming::Question& question() const { return question_; }
    const rhyming::Deal& dealt() const { return deal_; }
    // Target clip of card k of the deal.
    rt::ClipPtr targetOf(std::size_t card) const;
    const std::vector<rt::ClipPtr>& targets() const { return clips_; }
    const rt::ClipPtr& animal() const { return animal_; }
    const rt::ClipPtr& playfield() const { return bg_; }
    int roundsWon() const { return count_; }
    // Rounds dealt so far (the running round's number).
    int roundsDealt() const { return dealtRounds_; }
    std::size_t roundsToPlay() const { return rounds_; }
    int rightCount() const { return rightCount_; }
    // Taps are on: the targets wait for the child.
    bool waiting() const { return tapsOn_; }
    bool following() const { return follow_ != 0; }
    bool handShown() const { return handShown_; }

    // The word a target shows, in its inside.txt.
    static std::string wordOn(const rt::DisplayObjectPtr& target);

  protected:
    void setUp() override;
    void firstRound() override;
    bool hasHintButton() const override { return true; }
    // The start step speaks the instruction and then the round's prompt word.
    std::string roundWord() const override { return question_.prompt(); }
    void cleanUp() override;

  private:
    // What the bundle's targets and animal hold.
    static constexpr const char* kTarget = "p";
    static constexpr const char* kInside = "inside";
    static constexpr const char* kIdle = "idle";
    static constexpr const char* kBlast = "blast";
    static constexpr const char* kPlay = "play";
    static constexpr const char* kBlow = "blow";
    static constexpr double kShakeDelay = 0.1;
    static rt::ClipPtr insideOf(const rt::DisplayObjectPtr& target);
    static bool hasFrame(const rt::ClipPtr& clip, const rt::FrameRef& frame);

    std::string usableTarget(const rt::ClipPtr& target);
    void setGame();
    void setText(bool fade, bool tapsNow);
    void dealWords();
    void showDealt();
    void tapsOn();
    void tapsOff();
    void handOnce();
    void entranceEnded();
    void introEnded();
    void blowEnded();
    void followBlow();
    void stopFollow();

    void onClick(std::size_t index);
    void onRight(const rt::ClipPtr& target);
    void onWrong(const rt::ClipPtr& target);
    void burstEnded(const std::weak_ptr<rt::Clip>& target);
    void rightReactionEnded();
    // The round's last burst and the animal's right reaction have ended: the victory.
    void roundWon();
    void tapsBack(std::uint64_t run);
    void reset();
    void fadeEnded();

    // The animal to a label (or frame 1); any pending reaction or step hook of the animal goes first.
    void animalTo(const rt::FrameRef& frame);
    // A step that ends at the last frame of the animal's `inner`, played from frame 1.
    bool animalStep(const rt::FrameRef& frame, const char* inner, void (RhymeRound::*then)());
    void dropAnimalHook();
    void toIdle();

    RhymeStyle style_;
    CharacterReaction reaction_;
    Shake shaker_;
    ChoiceSet choices_;

    rt::ClipPtr bg_, animal_;
    std::vector<rt::ClipPtr> clips_;  // the word targets, as the choice set numbers them
    std::vector<bool> usable_;        // whether each can take a word
    std::vector<std::size_t> order_;  // the targets' shuffled order: card k stands on targets()[order_[k]]
    std::vector<std::size_t> asked_;  // the entries the rounds ask
    std::size_t rounds_ = 0;
    rhyming::Question question_;
    rhyming::Deal deal_;
    int count_ = 0;
    int dealtRounds_ = 0;
    int rightCount_ = 0;
    bool victoryDue_ = false;  // the round is won and its victory waits for the animal's reaction
    rt::ClipPtr currTarget_;
    std::string currText_;

    bool tapsOn_ = false;
    bool handShown_ = false;
    bool fadePending_ = false;
    bool fadeInPending_ = false;
    std::uint64_t wrongRun_ = 0;
    bool wrongPending_ = false;
    std::weak_ptr<rt::Clip> animalHook_;  // the animal's inner clip whose last frame ends a step
    std::weak_ptr<rt::Clip> blowInside_;
    rt::ListenerId follow_ = 0;
    bool loggedFollow_ = false;
};
