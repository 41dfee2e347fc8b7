/*
 * Runs a tap game in which one crate of a word stands blank and the child picks, from two balls,
 * the letter that fills it. setUp() finds the clips and keeps the words that can be cut into
 * crates; buildRound() lays out one of them and opens the balls for input. A tap goes through
 * tapped() to wrong(), which opens the balls again, or to right(), which leads on through
 * startSpellOut() and spelled() to nextRound() or gameOver(). gameCounter_ picks the next word and
 * tells when the last has been played.
 */
#include "app/games/letter_sound/missing_push_the_crate.h"

#include <utility>

#include "app/core/app_data.h"
#include "app/core/bundle_children.h"
#include "app/core/helper.h"
#include "app/core/text.h"
#include "app/core/utilities.h"
#include "app/game/game_kit.h"
#include "app/games/letter_sound/letter_sound_rules.h"
#include "app/kit/convert_words_into_letters.h"
#include "app/kit/hand_tutorial.h"
#include "app/kit/instruction_handler.h"
#include "app/kit/random_alphabet_handler.h"
#include "app/kit/star_anim_handler.h"
#include "app/kit/victory_anim_handler.h"
#include "app/kit/voices.h"
#include "app/sound/general_sounds.h"

namespace {

constexpr const char* kBlankText = " ";

rt::DisplayObjectPtr innerOf(const rt::DisplayObjectPtr& ball) {
    return bundle::childPath(ball, "game._inner");
}

}  // namespace

Missing_PushTheCrate::Missing_PushTheCrate(const GameKit& kit)
    : BaseGame(kit, "Crate game"),
      reaction1_(kit.rt, owner()),
      reaction2_(kit.rt, owner()),
      balls_(kit.rt, owner()),
      spellOut_(kit.rt, owner()) {
    balls_.onTap([this](std::size_t i) { tapped(i); });
}

// Also here, so that a game dropped without the manager's teardown leaves nothing behind.
Missing_PushTheCrate::~Missing_PushTheCrate() {
    removeAllStuff();
}

std::string Missing_PushTheCrate::ballText(const rt::DisplayObjectPtr& ball) {
    return bundle::textOf(innerOf(ball));
}

// The pairing goes by name, so "ball2" finds "ball2_char" in bg_; a null ball gives null.
rt::ClipPtr Missing_PushTheCrate::characterOf(const rt::DisplayObjectPtr& ball) const {
    return ball ? bundle::childAs<rt::Clip>(bg_, ball->name() + "_char") : nullptr;
}

void Missing_PushTheCrate::setUp() {
    // tapped() compares texts exactly, so the target, the words and the distractor are all put in
    // lower case.
    target_ = text::lower(letter());
    type_ = type();
    // The playfield goes in first so that the buttons lie above it.
    mainAct_ = takeMainAct();
    placeHomeButton();
    bg_ = bundle::childAs<rt::Clip>(mainAct_, "bg");
    boxAns_ = bundle::childAs<rt::Clip>(bg_, "boxAns");
    // A lack is only logged here; the later steps check bg_ and boxAns_ before they use them.
    if (!bg_ || !boxAns_) logProblem("the bundle lacks mainAct.bg or its boxAns");
    // The scales must be read before the first buildRound(), which sets each crate it uses to 0
    // and needs the authored size to grow back to.
    for (const char* name : {"left1", "left2", "right1", "right2", "boxAns"})
        if (auto crate = bundle::childAs(bg_, name)) authoredScale_[crate.get()] = crate->scaleX();

    ConvertWordsIntoLetters cutter(gameKit.rt.log);
    for (const auto& w : words()) {
        const auto word = text::lower(w);
        // The cut takes the same arguments as the one in buildRound(), so a word is tested in the
        // form in which it would be played.
        const auto problem =
            letter_sound::crateProblem(cutter.getLettersArray(target_, word, type_), target_, type_);
        if (problem.empty())
            words_.push_back(word);
        else
            logProblem(problem + "; the word is left out");
    }
    hideCrates();
    balls_.collect(bg_, "ball", 1);
    balls_.setEnabled(false);
    if (balls_.size() < 2) logProblem("the bundle lacks ball1 or ball2");
}

void Missing_PushTheCrate::firstRound() {
    buildRound();
}

void Missing_PushTheCrate::hideCrates() {
    if (!bg_) return;
    // A numbered clip is hidden only if its number is below the child count: with 12 children
    // "left2" is hidden, while a "left12" would be left alone.
    for (const char* prefix : {"left", "right"})
        for (auto& c : bundle::numbered(bg_, prefix))
            if (c.number < bg_->numChildren()) c.object->setVisible(false);
    if (boxAns_) boxAns_->setVisible(false);
}

// Starts the round for words_[gameCounter_]. The old round's state is cleared first, so even the
// early return for want of a word leaves no old crates or cells behind.
void Missing_PushTheCrate::buildRound() {
    crates_.clear();
    cells_.clear();
    solved_ = false;
    tappedBall_.reset();
    if (auto c = bundle::childAs<rt::Clip>(bg_, "ball1_char")) c->gotoAndStop(1);
    if (auto c = bundle::childAs<rt::Clip>(bg_, "ball2_char")) c->gotoAndStop(2);
    if (static_cast<std::size_t>(gameCounter_) >= words_.size()) {
        logProblem("no word of the entry fits the crates; nothing to play");
        return;
    }
    word_ = words_[static_cast<std::size_t>(gameCounter_)];
    // From here on the counter is the number of rounds begun: 1 during the first round, and equal
    // to words_.size() during the last, which is what spelled() tests.
    ++gameCounter_;
    cells_ = ConvertWordsIntoLetters(gameKit.rt.log).getLettersArray(target_, word_, type_);
    if (boxAns_) boxAns_->gotoAndStop(1);

    const auto names = letter_sound::crateNames(type_);
    // A type without crate names shows no crates; a crate the bundle lacks is skipped and the
    // others still appear.
    for (std::size_t i = 0; names && i < names->size(); ++i) {
        auto crate = bundle::childAs<rt::Clip>(bg_, (*names)[i]);
        if (!crate) {
            logProblem(std::string("the bundle lacks the crate ") + (*names)[i]);
            continue;
        }
        crates_.push_back(crate);
        crate->setVisible(true);
        // The answer crate gets the blank text in place of its cell; cells_ itself is left as it
        // was cut.
        bundle::setTextOf(crate, crate == boxAns_ ? std::string(kBlankText) : cells_[i]);
        const double scale = authoredScale_.count(crate.get()) ? authoredScale_[crate.get()] : 1.0;
        // Crates are used again from round to round, so an old tween has to end before the scale
        // is set to 0, or it would go on writing its own values.
        killTweensOf(crate);
        crate->setScale(0);
        rt::TweenProps grow;
        grow.scaleX = grow.scaleY = scale;
        tweenTo(crate, kGrowSeconds, grow);
    }

    auto others = RandomAlphabetHandler(gameKit.rt.random, gameKit.rt.log).getRandomAlphabet(target_);
    // One distractor is enough for two balls, with "?" standing in when the handler offers none.
    // The shuffle then decides which ball carries the target.
    std::vector<std::string> letters = {others.empty() ? std::string("?") : text::lower(others.front()),
                                        target_};
    Utilities::ShuffleArray(gameKit.rt.random, letters);
    for (std::size_t i = 0; i < balls_.size() && i < letters.size(); ++i) {
        auto ball = std::dynamic_pointer_cast<rt::Clip>(balls_.clips()[i]);
        if (!ball) continue;
        ball->gotoAndStop(1);
        if (auto game = bundle::childAs<rt::Clip>(ball, "game")) game->gotoAndStop(1);
        // The text is written after the frame jumps, here as in right() and wrong(), so that it
        // lands in the field of the frame now showing.
        bundle::setTextOf(innerOf(ball), letters[i]);
        // The hand points at the right ball in the first round only; the counter has already been
        // raised, so that round is 1.
        if (gameCounter_ == 1 && letters[i] == target_) {
            auto game = bundle::childAs(ball, "game");
            if (auto point = bundle::childAs(game, "ball"))
                gameKit.hand.TapAnimation(container(), point.get(), game.get());
        }
    }
    balls_.setEnabled(true);
}

// Input is closed before the answer is judged, so a second tap cannot start a second reaction. The
// text is kept in tappedText_ because right() and wrong() move the ball to another frame and write
// it again.
void Missing_PushTheCrate::tapped(std::size_t index) {
    if (solved_ || removed()) return;
    gameKit.hand.removeAllStuff();
    gameKit.instruction.stopIns();
    tappedBall_ = std::dynamic_pointer_cast<rt::Clip>(balls_.clips()[index]);
    balls_.setEnabled(false);
    tappedText_ = ballText(tappedBall_);
    if (tappedText_ == target_)
        right(tappedBall_);
    else
        wrong(tappedBall_);
}

void Missing_PushTheCrate::react(const rt::ClipPtr& ball, const std::string& label) {
    auto character = characterOf(ball);
    // Each character has its own reaction, and the follow-up sends that one home: a reaction of the other
    // ball's character started meanwhile never takes it over.
    auto& reaction = ball->name() == "ball2" ? reaction2_ : reaction1_;
    // These are the same idle frames that buildRound() sets: 2 for ball2_char and 1 for
    // ball1_char.
    const int idle = ball->name() == "ball2" ? 2 : 1;
    std::weak_ptr<rt::Clip> weak = character;
    reaction.play(
        character, label, "mc",
        [weak, idle] {
            if (auto c = weak.lock()) c->gotoAndStop(idle);
        },
        false, CharacterReaction::Rest::BeforeLast);
}

// solved_ is set first and stays true until the next buildRound(), so later taps are ignored and a
// late callback of wrong() leaves the balls closed.
void Missing_PushTheCrate::right(const rt::ClipPtr& ball) {
    solved_ = true;
    react(ball, "right");
    ball->gotoAndStop("right");
    gameKit.instruction.disableButton();
    playSound(std::string(AppData::OtherSound) + kCheer);
    auto game = bundle::childAs<rt::Clip>(ball, "game");
    if (game) game->gotoAndPlay(1);
    bundle::setTextOf(innerOf(ball), tappedText_);
    // Fills the answer crate when the ball has finished rolling, or at once if the ball has no
    // game clip. The text must be in the crate before startSpellOut(), which reads the letters
    // from the crates.
    auto filled = [this] {
        if (boxAns_) {
            boxAns_->gotoAndStop(2);
            bundle::setTextOf(boxAns_, tappedText_);
            gameKit.stars.showStars(container(), boxAns_, StarAnimHandler::kMulticolorStars);
        }
        startSpellOut();
    };
    if (!game) {
        filled();
        return;
    }
    std::weak_ptr<rt::Clip> weak = game;
    onLastFrame(game, [weak, filled] {
        // The clip rests one frame before its end: 24 frames stop on 23, and a clip of one frame
        // stays on 1.
        if (auto g = weak.lock()) g->gotoAndStop(std::max(1, g->totalFrames() - 1));
        filled();
    });
}

void Missing_PushTheCrate::wrong(const rt::ClipPtr& ball) {
    react(ball, "wrong1");
    gameKit.instruction.enableButton();
    gameKit.sounds.playWrongSound();
    ball->gotoAndStop("wrong");
    auto game = bundle::childAs<rt::Clip>(ball, "game");
    if (game) game->gotoAndPlay(1);
    bundle::setTextOf(innerOf(ball), tappedText_);
    // Input opens again only after the ball's animation, or at once without a game clip, so the
    // round can never be left with closed balls for want of that clip.
    auto again = [this] {
        if (!solved_) balls_.setEnabled(true);
    };
    if (!game) {
        again();
        return;
    }
    std::weak_ptr<rt::Clip> weak = game;
    onLastFrame(game, [weak, again] {
        if (auto g = weak.lock()) g->gotoAndStop(1);
        again();
    });
}

void Missing_PushTheCrate::startSpellOut() {
    if (removed()) return;
    std::vector<SpellOut::Step> steps;
    // Each step takes its voice and its growing time from the text the crate shows, so the answer
    // crate is spelled with the tapped letter.
    for (const auto& crate : crates_) {
        // A crate still growing in is set to its own scale first, so the spell-out starts and ends there.
        killTweensOf(crate);
        const double scale = authoredScale_.count(crate.get()) ? authoredScale_[crate.get()] : 1.0;
        crate->setScale(scale);
        const auto text = bundle::textOf(crate);
        steps.push_back({crate, kit::letterVoice(text), letter_sound::growSeconds(text), scale});
    }
    spellOut_.start(
        std::move(steps),
        [this](const std::string& voice) {
            // The crate being spoken moves to the top of bg_, so its neighbours do not cover it
            // while it grows.
            if (spellOut_.step() < crates_.size() && bg_)
                bg_->setChildIndex(crates_[spellOut_.step()], bg_->numChildren() - 1);
            // The last letter's voice is cut off, so two letters are not heard over each other.
            if (letterVoice_) stopSound(letterVoice_);
            letterVoice_ = playSound(voice);
        },
        [this] { spelled(); });
}

void Missing_PushTheCrate::spelled() {
    if (wordVoice_) stopSound(wordVoice_);
    // The round ends when the word has been heard whole; a missing or broken file ends it at once.
    wordVoice_ = playSound(kit::wordVoice(word_), 1, [this] {
        wordVoice_ = 0;
        // With three words the third round has the counter at 3, so 3 >= 3 ends the game without a
        // victory animation.
        if (static_cast<std::size_t>(gameCounter_) >= words_.size()) {
            gameOver();
            return;
        }
        if (!gameKit.victory.showVictory(container(), {}, owner(), [this] { nextRound(); }))
            logProblem("the victory animation could not start");
    });
}

// The old crates are hidden before the new ones are shown, and startStep() comes last, when
// roundWord() already gives the new word.
void Missing_PushTheCrate::nextRound() {
    hideCrates();
    buildRound();
    startStep();
}

// Stops whatever could still call back into this object: the spell-out, both reactions, the balls'
// taps, the crates' tweens and the hook that right() or wrong() put on the tapped ball's game
// clip.
void Missing_PushTheCrate::cleanUp() {
    spellOut_.cancel();
    reaction1_.drop();
    reaction2_.drop();
    balls_.clear();
    for (auto& crate : crates_) killTweensOf(crate);
    if (tappedBall_)
        if (auto game = bundle::childAs<rt::Clip>(tappedBall_, "game")) game->clearFrameHooks();
}
