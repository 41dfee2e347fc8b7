/*
 * Runs a steering game in which a rocket picks up letters in order, one word after another.
 * setUp() finds the clips and draws up plan_; startGame1() lays out one word and slides the rocket
 * in, and slid() then opens the steering. Pointer events only set a target, while the frame
 * handler turns and flies the rocket, pulls the tail along and tests the stars. The last letter
 * stops that handler and leads through a timer, the spelling-out and the word's voice to
 * game_over(), which starts the next word or ends the game. cnt, letters and starArr carry the
 * progress within a word, m_count the progress through plan_.
 */
#include "app/games/spelling/spelling_rocket.h"

#include <algorithm>
#include <utility>

#include "app/core/bundle_children.h"
#include "app/core/helper.h"
#include "app/core/text.h"
#include "app/core/utilities.h"
#include "app/game/game_kit.h"
#include "app/games/spelling/spelling_rules.h"
#include "app/kit/hand_tutorial.h"
#include "app/kit/instruction_handler.h"
#include "app/kit/star_anim_handler.h"
#include "app/kit/victory_anim_handler.h"
#include "app/kit/voices.h"
#include "app/sound/general_sounds.h"

namespace {

constexpr const char* kBlankText = " ";
constexpr const char* kStarLabel = "yellowcircularstars";

rt::Point at(const rt::DisplayObject& o) {
    return {o.x(), o.y()};
}

}  // namespace

Spelling_Rocket::Spelling_Rocket(const GameKit& kit)
    : BaseGame(kit, "Rocket game"),
      shake_(kit.rt, owner()),
      spellOut_(kit.rt, owner()),
      trace_(kit.rt, owner()) {}

// Also here, so that a game dropped without the manager's teardown leaves no steering behind.
Spelling_Rocket::~Spelling_Rocket() {
    removeAllStuff();
}

void Spelling_Rocket::setUp() {
    bg_ = std::dynamic_pointer_cast<rt::Clip>(takePlayfield("bg"));
    placeHomeButton();
    if (!bg_) {
        logProblem("the bundle has no bg; nothing to play");
        // plan_ stays empty here, so startGame1() returns before it touches any clip.
        return;
    }
    rocket_ = bundle::childAs<rt::Clip>(bg_, "head");
    hitObject_ = bundle::childAs(rocket_, "hitObject");
    stars_ = bundle::childAs<rt::Clip>(bg_, "stars");
    txtBox_ = bundle::childAs<rt::Clip>(bg_, "txtBox");
    if (!rocket_ || !hitObject_) logProblem("the bundle has no bg.head with its hitObject");
    if (!stars_) logProblem("the bundle has no bg.stars");
    if (!txtBox_) logProblem("the bundle has no bg.txtBox");
    for (int i = 0; i < bg_->numChildren(); ++i) {
        if (auto part = bundle::childAs(bg_, "part" + std::to_string(i))) parts.push_back(part);
        if (auto star = bundle::childAs(stars_, "star" + std::to_string(i))) star->setVisible(false);
    }
    // One offset for each tail part, index for index; a zero offset means that the part has none
    // yet.
    partOffsets_.assign(parts.size(), rt::Point{});

    // The list is the path data's own, kept for the app's life: the order is drawn on a copy.
    auto words = this->words();
    Utilities::ShuffleArray(gameKit.rt.random, words);
    for (const auto& w : words) {
        // Words are tested only until the plan is full, so unplayable ones further down the list
        // are neither tried nor logged.
        if (plan_.size() == static_cast<std::size_t>(kWords)) break;
        const std::string word = text::lower(w);
        if (playable(word)) plan_.push_back(word);
    }
    if (plan_.size() < static_cast<std::size_t>(kWords))
        logProblem(plan_.empty() ? "no word of the list can be played"
                                 : "fewer than three words can be played; the game ends after " +
                                       std::to_string(plan_.size()));
    if (rocket_) {
        // The art points down, so a quarter turn back makes the rocket face right.
        rocket_->setRotation(-90);
        rocket_->setVisible(false);
        // The resting place is read once, before anything moves the rocket; each word's slide-in
        // ends here.
        rocketX = rocket_->x();
    }
    // Units per frame, as a share of the screen height: a height of 600 gives 12.
    speed = kStepH * Helper::_height;
    if (txtBox_) txtBox_->setVisible(false);
    // Each word takes one look off this list. With five looks and at most three words, no look
    // comes twice.
    for (int look = 1; look <= kLooks; ++look) starFrames.push_back(look);
}

// A word that passes guarantees startGame1() its clips, a star for every letter and a word bar
// frame of the right number. Missing clips refuse every word without a log line, since setUp() has
// already reported them.
bool Spelling_Rocket::playable(const std::string& word) {
    if (!rocket_ || !hitObject_ || !stars_ || !txtBox_) return false;
    const int n = static_cast<int>(word.size());
    if (n == 0) return false;
    int stars = 0;
    // Counts the stars by name, as startGame1() gathers them, so both see the same number.
    for (int i = 0; i < stars_->numChildren(); ++i)
        stars += bundle::childAs<rt::Clip>(stars_, "star" + std::to_string(i)) != nullptr;
    if (stars < n) {
        logProblem("\"" + word + "\" has more letters than the bundle has stars; skipped");
        return false;
    }
    if (n > txtBox_->totalFrames()) {
        logProblem("the word bar has no frame for \"" + word + "\"; skipped");
        return false;
    }
    return true;
}

void Spelling_Rocket::firstRound() {
    startGame1();
}

void Spelling_Rocket::cleanUp() {
    stopListeningToFinger();
    spellOut_.cancel();
    shake_.cancelAll();
}

void Spelling_Rocket::startGame1() {
    cnt = 0;
    complete_ = steerable_ = false;
    starArr.clear();
    txtBoxArr.clear();
    // Also catches an empty plan. Past this point a word was found playable, so rocket_, stars_
    // and txtBox_ are not null.
    if (static_cast<std::size_t>(m_count) >= plan_.size()) {
        word_.clear();
        return;
    }
    // The last word's shake or fly-off must not go on moving the rocket once it is placed anew.
    shake_.cancel(rocket_);
    killTweensOf(rocket_);
    rocket_->setPosition(rocketX, 0);
    rocket_->setVisible(true);
    rt::TweenProps from;
    // The tween begins half a screen to the left and ends at the position set above.
    from.x = rocketX - Helper::_width / 2;
    rt::TweenOptions options;
    options.onComplete = [this] { slid(); };
    tweenFrom(rocket_, kSlideSeconds, from, std::move(options));
    // Where the last word's fly-off left the tail is no place for it now.
    layTail();
    trailTail(true);

    for (int i = 0; i < stars_->numChildren(); ++i)
        if (auto star = bundle::childAs<rt::Clip>(stars_, "star" + std::to_string(i))) {
            star->setVisible(false);
            starArr.push_back(star);
        }
    word_ = plan_[static_cast<std::size_t>(m_count)];
    letters = spelling::lettersOf(word_);
    const auto n = letters.size();
    txtBox_->setVisible(true);
    // The frame number is the word's length: "cat" stops at frame 3. The boxes are looked up after
    // this, because the frame decides which ones exist.
    txtBox_->gotoAndStop(static_cast<int>(n));
    for (int i = 0; i < txtBox_->numChildren(); ++i)
        if (auto box = bundle::childAs<rt::Clip>(txtBox_, "box" + std::to_string(i))) {
            bundle::setTextOf(box, kBlankText);
            txtBoxArr.push_back(box);
        }
    if (txtBoxArr.size() < n) logProblem("the word bar shows fewer boxes than \"" + word_ + "\" has letters");

    // Shuffling the stars is what scatters the letters, as letter i goes to star i of the shuffled
    // list.
    Utilities::ShuffleArray(gameKit.rt.random, starArr);
    Utilities::ShuffleArray(gameKit.rt.random, starFrames);
    if (!starFrames.empty()) {
        currFrame = starFrames.back();
        starFrames.pop_back();
    }
    for (std::size_t i = 0; i < n; ++i) {
        // The index stays in range because playable() counted at least n stars.
        bundle::setTextOf(starArr[i], letters[i]);
        if (auto look = bundle::childAs<rt::Clip>(starArr[i], "star")) look->gotoAndStop(currFrame);
        starArr[i]->setVisible(true);
    }
    // Only stars with a letter stay in play. With seven stars and "cat", the first three are kept
    // and the other four stay hidden.
    starArr.resize(n);
    // The hand shows the star of the first letter, and only for the first word.
    if (m_count == 0) gameKit.hand.TapAnimation(container(), starArr.front().get(), stars_.get());
}

void Spelling_Rocket::slid() {
    if (removed() || complete_) return;
    // From here on the steering moves the tail.
    trailTail(false);
    steerable_ = true;
    // Registered once and kept for all words; between words steerable_ makes press() ignore it.
    if (!downId_) downId_ = onPointer(bg_, rt::PointerType::Down, [this](rt::PointerEvent& e) { press(e); });
}

void Spelling_Rocket::aimAt(rt::Point stagePoint) {
    // The rocket's position is in the playfield's units, so the target has to be as well.
    const rt::Point p = bg_->globalToLocal(stagePoint);
    targetX = p.x;
    targetY = p.y;
    // Turning and flying end separately, so a new target starts both again.
    isTargetAngleReached = isTargetMovePointReached = false;
}

void Spelling_Rocket::press(rt::PointerEvent& event) {
    if (!steerable_ || !event.primary() || removed()) return;
    gameKit.instruction.stopIns();
    gameKit.hand.removeAllStuff();
    aimAt(event.stage);
    if (!trace_.following())
        trace_.start([this](rt::PointerEvent& e) { follow(e); }, [this](rt::PointerEvent& e) { release(e); });
    // Started after aimAt(), so the first frame has a target. It runs on after the finger lifts,
    // and the rocket still flies to the last point touched.
    if (!frameId_) frameId_ = onEnterFrame([this] { onEnterFrameHandler(); });
}

void Spelling_Rocket::follow(rt::PointerEvent& event) {
    if (event.primary() && steerable_) aimAt(event.stage);
}

void Spelling_Rocket::release(rt::PointerEvent& event) {
    if (!event.primary()) return;
    stopListeningToFinger();
    // Allows the next wrong star to count again.
    wrongBool = false;
    gameKit.instruction.enableButton();
}

void Spelling_Rocket::stopListeningToFinger() {
    trace_.stop();
}

// The order matters: the tail follows the place the rocket has just reached, and the stars come
// last because a hit can complete the word and remove this handler.
void Spelling_Rocket::onEnterFrameHandler() {
    if (removed() || !rocket_) return;
    rotateSmoothly();
    moveStep();
    moveAtDistance();
    touchStars();
}

void Spelling_Rocket::rotateSmoothly() {
    if (isTargetAngleReached) return;
    // Worked out anew each frame, since the rocket flies while it turns. For a fixed heading of
    // -50, a rocket at -90 goes to -75, then -60, then snaps to -50.
    const double heading = spelling::headingTo(at(*rocket_), {targetX, targetY});
    const auto turn = spelling::turnStep(rocket_->rotation(), heading);
    rocket_->setRotation(turn.rotation);
    isTargetAngleReached = turn.reached;
}

void Spelling_Rocket::moveStep() {
    if (isTargetMovePointReached) return;
    // The rocket may stop up to a step short. At 12 a frame and 100 units away it makes eight
    // moves, then rests 4 units from the target.
    const auto move = spelling::stepToward(at(*rocket_), {targetX, targetY}, speed);
    rocket_->setPosition(move.at.x, move.at.y);
    isTargetMovePointReached = move.reached;
}

void Spelling_Rocket::moveAtDistance() {
    const double spacing = kTailH * Helper::_height;
    rt::Point leader = at(*rocket_);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto place = spelling::followAt(leader, at(*parts[i]), spacing, partOffsets_[i]);
        parts[i]->setPosition(place.at.x, place.at.y);
        partOffsets_[i] = place.offset;
        // Each part follows the one before it, already moved in this frame, so the tail bends like
        // a chain.
        leader = place.at;
    }
}

void Spelling_Rocket::layTail() {
    // Heading right, as the rocket slides in and flies off.
    const double spacing = kTailH * Helper::_height;
    const rt::Point head = at(*rocket_);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // With the head at x 400 and a spacing of 30, the parts stand at 370, 340 and 310.
        parts[i]->setPosition(head.x - spacing * static_cast<double>(i + 1), head.y);
        partOffsets_[i] = {-spacing, 0};
    }
}

void Spelling_Rocket::trailTail(bool on) {
    // Taking off the old listener first keeps it to one, even when the fly-off and the next
    // slide-in both switch it on.
    offEnterFrame(tailId_);
    tailId_ = 0;
    if (on) tailId_ = onEnterFrame([this] { moveAtDistance(); });
}

void Spelling_Rocket::touchStars() {
    // Collecting takes stars out of the list: walk a copy.
    const auto stars = starArr;
    for (const auto& star : stars) {
        // The star just collected may have completed the word; the rest must not be judged then.
        if (complete_ || removed()) return;
        if (!hitObject_->hitTestObject(*star)) continue;
        const std::string letter = bundle::textOf(star);
        // cnt grows within this loop, so two stars touched in one frame can both be right. In
        // "ball", either l star serves for the third letter.
        if (spelling::collects(letter, letters, cnt)) {
            star->setVisible(false);
            gameKit.stars.showStars(container(), star, kStarLabel);
            starArr.erase(std::find(starArr.begin(), starArr.end(), star));
            // Called once the star has left starArr, so the list already holds only the stars
            // still to collect.
            onCorrect(letter);
        } else if (!wrongBool) {
            // The rocket overlaps a star for many frames; the flag makes that one wrong answer
            // until the finger is released.
            wrongBool = true;
            gameKit.sounds.playWrongSound();
            shake_.start(rocket_, kShakeDelaySeconds);
        }
    }
}

void Spelling_Rocket::onCorrect(const std::string& letter) {
    playSound(kit::letterVoice(letter));
    // cnt is still the index of this letter's box here. The check covers a word bar with fewer
    // boxes than letters.
    if (cnt < txtBoxArr.size()) bundle::setTextOf(txtBoxArr[cnt], letter);
    ++cnt;
    if (cnt < letters.size()) {
        gameKit.sounds.playRIghtSound();
        return;
    }
    complete_ = true;
    steerable_ = false;
    // A finger still down now lifts without counting a wrong answer.
    stopListeningToFinger();
    // Stops the rocket where it is; press() needs the id back at 0 to start the handler for the
    // next word.
    offEnterFrame(frameId_);
    frameId_ = 0;
    gameKit.instruction.disableButton();
    spellTimer_ = after(kSpellDelayMs, [this] {
        spellTimer_ = 0;
        scaleupAndLetterSound();
    });
    gameKit.sounds.playRIghtSound();
}

void Spelling_Rocket::scaleupAndLetterSound() {
    std::vector<SpellOut::Step> steps;
    for (std::size_t i = 0; i < letters.size() && i < txtBoxArr.size(); ++i)
        steps.push_back({txtBoxArr[i], kit::letterVoice(bundle::textOf(txtBoxArr[i])), kSpellSeconds, 1.0});
    // The steps run first, then the word's voice, and only the end of that voice calls
    // game_over().
    spellOut_.start(
        std::move(steps), [this](const std::string& voice) { playSound(voice); },
        [this] { playSound(kit::wordVoice(word_), 1, [this] { game_over(); }); }, SpellOut::kGrow,
        kSpellSeconds);
}

void Spelling_Rocket::game_over() {
    if (removed()) return;
    // The shake is ended before the turn and the fly-off take over the rocket.
    shake_.cancel(rocket_);
    rocket_->setRotation(-90);
    rt::TweenProps props;
    // One rocket width beyond the right edge.
    props.x = Helper::_width + rocket_->width();
    tweenTo(rocket_, kFlyOffSeconds, props);
    // The frame handler is gone by now, so the tail needs its own listener to follow.
    trailTail(true);
    ++m_count;
    // Compared with the words actually planned, which may be fewer than kWords.
    if (m_count >= wordsPlanned()) {
        gameOver();
        return;
    }
    if (!gameKit.victory.showVictory(container(), {}, owner(), [this] {
            // The new word is set before startStep(), so roundWord() already returns it.
            startGame1();
            startStep();
        }))
        logProblem("the victory animation could not start");
}
