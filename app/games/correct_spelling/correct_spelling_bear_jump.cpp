/*
 * Runs a climbing game in which a tap on a word platform makes the bear jump and each landing
 * brings the next level or the victory. setUp finds the clips and counts the playable levels,
 * startGame1 fills one level with spellings, and onClick leads to rightTap or wrongTap. land ends
 * a jump, then calls nextLevel and checkTransition while levels remain. Endings that arrive late
 * are turned away by jumping_ and clockRun_. restY_ holds the height each moving clip is heading
 * for, so one movement can replace another without losing the final position.
 */
#include "app/games/correct_spelling/correct_spelling_bear_jump.h"

#include <set>

#include "app/core/app_data.h"
#include "app/core/bundle_children.h"
#include "app/core/helper.h"
#include "app/core/text.h"
#include "app/core/utilities.h"
#include "app/game/game_kit.h"
#include "app/games/correct_spelling/correct_spelling_rules.h"
#include "app/kit/hand_tutorial.h"
#include "app/kit/instruction_handler.h"
#include "app/kit/victory_anim_handler.h"
#include "app/kit/voices.h"
#include "app/sound/general_sounds.h"

using namespace correct_spelling::bear_jump;

namespace {

std::string levelName(int n) {
    return "level" + std::to_string(n);
}

// The platforms of a level: its clips, in child order. Drawn decoration is no platform.
std::vector<rt::DisplayObjectPtr> platformsOf(const rt::ClipPtr& level) {
    std::vector<rt::DisplayObjectPtr> found;
    if (!level) return found;
    for (const auto& c : level->children())
        if (std::dynamic_pointer_cast<rt::Clip>(c)) found.push_back(c);
    return found;
}

}  // namespace

CorrectSpelling_BearJump::CorrectSpelling_BearJump(const GameKit& kit)
    : BaseGame(kit, "Bear-jump game"), taps_(kit.rt, owner()) {}

CorrectSpelling_BearJump::~CorrectSpelling_BearJump() {
    // Done here, while the object is still whole: virtual calls made from the base destructor
    // would no longer reach this class's overrides.
    removeAllStuff();
}

std::string CorrectSpelling_BearJump::platformText(std::size_t index) const {
    return index < shown_.texts.size() ? shown_.texts[index] : std::string();
}

// Counts upward from level1 and stops at the first level that is absent or has no platforms. With
// level1 and level3 but no level2 the result is 1, since levels are played strictly in number
// order.
int CorrectSpelling_BearJump::countLevels() const {
    int n = 0;
    while (n < kLevels) {
        auto level = child<rt::Clip>(clip(), levelName(n + 1));
        if (!level || platformsOf(level).empty()) break;
        ++n;
    }
    return n;
}

void CorrectSpelling_BearJump::setUp() {
    const auto& root = clip();
    if (!root) {
        logProblem("no scene; nothing to play");
        return;
    }
    // The scene's coordinates are the stage's.
    container()->addChild(root);
    const double W = Helper::_width, H = Helper::_height;

    bg2_ = child<rt::Clip>(root, "bg2");
    if (bg2_) {
        Utilities::placing(bg2_.get(), 0, H);
        Utilities::scalingwidth(bg2_.get(), 1.01);
    } else {
        logProblem("the bundle has no bg2; the background stays put");
    }
    player_ = child<rt::Clip>(root, "player");
    if (player_) {
        player_->gotoAndStop(1);
        Utilities::scalingHeight(player_.get(), 0.3);
        Utilities::placing(player_.get(), W / 2, H);
        // The last child index is drawn on top, so the bear stands in front of the platforms.
        root->setChildIndex(player_, root->numChildren() - 1);
    } else {
        logProblem("the bundle has no player; the platforms are climbed without the bear");
    }
    if (auto ground = child(root, "ground")) {
        Utilities::scalingwidth(ground.get(), 1.01);
        Utilities::placing(ground.get(), W / 2, H);
    } else {
        logProblem("the bundle has no ground");
    }
    star_ = child<rt::Clip>(root, "_star");
    if (star_) {
        star_->gotoAndStop(1);
        star_->setVisible(false);
        Utilities::scalingHeight(star_.get(), 0.02);
    } else {
        logProblem("the bundle has no _star");
    }
    if (auto numStar = child<rt::Clip>(root, "NumChangeStar")) {
        Utilities::scalingHeight(numStar.get(), 0.01);
        if (player_) Utilities::placing(numStar.get(), player_->x(), player_->y() - player_->height() / 2);
        numStar->gotoAndStop(1);
        numStar->setVisible(false);
    }

    const int inBundle = countLevels();
    levels_ = levelsPlayed(words().size(), inBundle);
    if (inBundle < kLevels)
        logProblem("the bundle has " + std::to_string(inBundle) + " levels with platforms, level1 to level" +
                   std::to_string(kLevels) + " are asked for");
    if (words().size() < static_cast<std::size_t>(kLevels))
        logProblem("the word list holds " + std::to_string(words().size()) + " words; " +
                   std::to_string(levels_) + " levels are played");
    taps_.onTap([this](std::size_t index) { onClick(index); });
}

void CorrectSpelling_BearJump::firstRound() {
    startGame1();
}

// gameCounter_ counts the levels begun and so also indexes the next word, while levelCounter_ is
// the number of the next level clip. The first call pairs word 0 with level1 and leaves the
// counters at 1 and 2.
void CorrectSpelling_BearJump::startGame1() {
    // Comes before the platforms are replaced: a wrong pose still running holds an index into the
    // old set and would otherwise unlock a platform of the new one.
    clearClock();
    taps_.clear();
    if (gameCounter_ >= levels_ || static_cast<std::size_t>(gameCounter_) >= words().size()) return;
    word_ = text::lower(words()[static_cast<std::size_t>(gameCounter_)]);
    available_ = correct_spelling::spellings(word_, gameKit.rt.random);
    ++gameCounter_;
    auto level = child<rt::Clip>(clip(), levelName(levelCounter_));
    // Inserted even when null, so that the front entry always stands for the level just begun;
    // nextLevel tests it before moving it.
    levelArr_.insert(levelArr_.begin(), level);
    ++levelCounter_;
    if (!level) return;

    killTweensOf(level);
    Utilities::placing(level.get(), Helper::_width / 2, Helper::_height / 2);
    Utilities::scalingHeight(level.get(), 0.23);
    // Noted even though no drop has run yet: rightTap reads this entry for the first level too,
    // and a lookup that found nothing would give 0 and shift the landing point.
    restY_[level.get()] = level->y();

    const auto platforms = platformsOf(level);
    shown_ = platformTexts(available_, platforms.size(), word_);
    if (shown_.texts.size() < platforms.size())
        logProblem(levelName(levelCounter_ - 1) + " has " + std::to_string(platforms.size()) +
                   " platforms for the " + std::to_string(available_.size()) + " spellings of \"" + word_ +
                   "\"; the others are hidden");
    taps_.collect(platforms);
    for (std::size_t i = 0; i < platforms.size(); ++i) {
        const auto& p = platforms[i];
        // With four platforms and three texts, platforms 0 to 2 are shown and can be tapped, while
        // platform 3 is hidden and locked.
        const bool shown = i < shown_.texts.size();
        p->setVisible(shown);
        taps_.setEnabled(i, shown);
        if (!shown) continue;
        if (!bundle::childAs(p, bundle::kText)) logProblem("the platform " + p->name() + " has no txt");
        bundle::setTextOf(p, shown_.texts[i]);
    }
}

void CorrectSpelling_BearJump::onStart() {
    // The hand shows the answer on the first level only; startGame1 has already raised the counter
    // to 1 by then.
    if (gameCounter_ != 1 || !shown_.right || levelArr_.empty()) return;
    const auto& platform = taps_.clips()[*shown_.right];
    gameKit.hand.TapAnimation(container(), platform.get(), levelArr_.front().get());
}

void CorrectSpelling_BearJump::cleanUp() {
    clearClock();
    taps_.clear();
    // A jump whose end still arrives after this finds the flag down, and land returns at once.
    jumping_ = false;
}

// Cancels the pending end of a wrong pose in two ways: the raised clockRun_ makes an ending
// captured earlier stale, and the last-frame hook is removed if the clock clip still exists.
void CorrectSpelling_BearJump::clearClock() {
    ++clockRun_;
    if (auto c = clock_.lock()) c->clearFrameHook(c->totalFrames());
    clock_.reset();
}

void CorrectSpelling_BearJump::onClick(std::size_t index) {
    if (jumping_ || removed()) return;
    gameKit.hand.removeAllStuff();
    gameKit.instruction.stopIns();
    taps_.setEnabled(index, false);
    clearClock();
    // An empty word_ never counts as right; without this test it would match a platform that has
    // no spelling, whose text is also "".
    if (!word_.empty() && platformText(index) == word_)
        rightTap(index);
    else
        wrongTap(index);
}

void CorrectSpelling_BearJump::rightTap(std::size_t index) {
    const auto& root = clip();
    const auto& level = levelArr_.front();
    currMc_ = taps_.clips()[index];
    taps_.setEnabled(false);
    for (const auto& p : taps_.clips())
        if (p != currMc_) p->setVisible(false);

    // Where the platform stands once its level has dropped into place: a tap during the drop still
    // lands the bear on it.
    rt::Point at = level->matrix().apply({currMc_->x(), currMc_->y()});
    // Adds the distance the level still has to fall. With the level at y 100 on its way to 384, a
    // platform now at 150 in the scene will rest at 434, so 284 is added.
    at.y += restY_[level.get()] - level->y();
    clickPoint_ = at;
    if (star_) {
        killTweensOf(star_);
        star_->setPosition(at.x, at.y);
        // The star waits, still hidden, where the bear will land. Its resting height is recorded
        // so that a scroll after the landing starts from here and not from an older target.
        restY_[star_.get()] = at.y;
        root->setChildIndex(star_, root->numChildren() - 1);
    }

    stopSound(wordVoice_);
    wordVoice_ = playSound(kit::wordVoice(word_));
    jumpSound_ = playSound(std::string(AppData::OtherSound) + kJumpSound);
    // Set before land can be called below, because land does nothing unless a jump is under way.
    // It also blocks further taps until the landing.
    jumping_ = true;
    gameKit.instruction.disableButton();
    if (!player_) {
        land();
        return;
    }

    // Whatever moved the bear (a scroll still under way) stops: the jump alone moves it now.
    killTweensOf(player_);
    restY_[player_.get()] = at.y;
    player_->gotoAndStop(2);
    // Looked up only after frame 2 is shown, the frame that holds this clip.
    auto clock1 = child<rt::Clip>(player_, "clock1");
    rt::TweenProps to;
    to.x = at.x;
    to.y = at.y;
    rt::TweenOptions options;
    if (!clock1) {
        logProblem("the player has no clock1 on its frame 2; the bear lands when its jump ends");
        options.onComplete = [this] { land(); };
    }
    tweenTo(player_, kJumpSeconds, to, std::move(options));
    // Just one of two events lands the bear: the last frame of clock1 when there is one, otherwise
    // the end of the tween. A clock longer than the jump leaves the bear waiting on the platform
    // until it runs out.
    if (clock1) {
        clock1_ = clock1;
        clock1->gotoAndPlay(1);
        onLastFrame(clock1, [this] { land(); });
    }
}

void CorrectSpelling_BearJump::wrongTap(std::size_t index) {
    gameKit.sounds.playWrongSound();
    // Taken after onClick has called clearClock, so the number stays current until the next
    // clearClock.
    const std::uint64_t run = clockRun_;
    // Once: the hook clears itself, and a later tap or level makes it stale.
    auto end = [this, run, index] {
        if (run != clockRun_) return;
        clock_.reset();
        if (player_) player_->gotoAndStop(1);
        taps_.setEnabled(index, true);
    };
    rt::ClipPtr clock;
    if (player_) {
        player_->gotoAndStop(3);
        clock = child<rt::Clip>(player_, "clock");
    }
    if (clock) {
        clock_ = clock;
        clock->gotoAndPlay(1);
        onLastFrame(clock, std::move(end));
    } else {
        logProblem("the player has no clock on its frame 3; the platform is given back at once");
        end();
    }
    gameKit.instruction.enableButton();
}

void CorrectSpelling_BearJump::land() {
    // Lets a jump land only once, and stops a landing that arrives after cleanUp.
    if (!jumping_) return;
    jumping_ = false;
    ++climbed_;
    // Stops the clock one frame short of the last, whose hook calls land: a clock of 20 frames
    // rests on 19. A clock of one frame is left alone, as frames count from 1.
    if (auto c = clock1_.lock(); c && c->totalFrames() > 1) c->gotoAndStop(c->totalFrames() - 1);
    clock1_.reset();
    if (player_) {
        // A clock shorter than the jump ends it where it was going.
        killTweensOf(player_);
        player_->setPosition(clickPoint_.x, clickPoint_.y);
        player_->gotoAndStop(1);
    }
    gameKit.sounds.playStarChimeSound(owner(), {});
    if (star_) {
        star_->setVisible(true);
        star_->gotoAndPlay(1);
        // Held weakly, so that the callback does not itself keep the star alive.
        std::weak_ptr<rt::Clip> weak = star_;
        onLastFrame(star_, [weak] {
            if (auto s = weak.lock()) {
                s->gotoAndStop(1);
                s->setVisible(false);
            }
        });
    }
    if (currMc_) {
        bundle::setTextOf(currMc_, "");
        if (auto platform = std::dynamic_pointer_cast<rt::Clip>(currMc_)) platform->gotoAndStop(1);
    }
    // The counter already includes the level just landed on. With three levels, the first two
    // landings go on to another level and the third goes to the victory.
    if (gameCounter_ < levels_) {
        // Must run before checkTransition, which expects the new level at the front of levelArr_
        // and the one under the bear at index 1.
        nextLevel();
        checkTransition();
        return;
    }
    auto victory = [this] { gameKit.victory.showVictory(container(), {}, owner(), [this] { gameOver(); }); };
    if (!player_) {
        victory();
        return;
    }
    // The bear's praise is seen before the victory's veil darkens the scene over it.
    player_->gotoAndStop("victory");
    after(kVictoryPoseMs, std::move(victory));
}

void CorrectSpelling_BearJump::nextLevel() {
    startGame1();
    startStep();
    if (levelArr_.empty() || !levelArr_.front()) return;
    const auto& level = levelArr_.front();
    // The level has just been placed at mid-stage; it is lifted to the top edge and falls back to
    // the same height, so restY_ ends with the value it had.
    level->setY(0);
    tweenY(level, kDropSeconds, Helper::_height / 2);
    // Hides the level below the one the bear stands on. This first happens when level3 begins, and
    // it is level1 that disappears.
    if (levelArr_.size() > 2 && levelArr_[2]) levelArr_[2]->setVisible(false);
}

void CorrectSpelling_BearJump::checkTransition() {
    const double H = Helper::_height;
    if (!player_ || !scrolls(player_->y(), H)) return;
    const double drop = sceneDrop(player_->y(), H);
    const double bgDrop = bg2_ ? backgroundDrop(bg2_->height(), H) : 0;
    if (bg2_ && bgDrop <= 0) logProblem("bg2 is too short to scroll");
    std::set<const rt::DisplayObject*> moved;
    // Entered without being moved: the new level is in the middle of its own drop, and a scroll
    // tween would replace that drop.
    if (!levelArr_.empty()) moved.insert(levelArr_.front().get());
    if (levelArr_.size() > 1 && levelArr_[1]) {
        moveDown(levelArr_[1], drop);
        moved.insert(levelArr_[1].get());
    }
    // A copy of the child list, so the loop does not depend on the live one.
    const auto children = clip()->children();
    for (const auto& c : children) {
        // Skips the new level and the one already moved above, which would otherwise be sent down
        // twice.
        if (!moved.insert(c.get()).second) continue;
        switch (scrolledPart(c->name())) {
            case Scrolled::WithBear:
                moveDown(c, drop);
                break;
            case Scrolled::Background:
                if (bgDrop > 0) moveDown(c, bgDrop);
                break;
            case Scrolled::No:
                break;
        }
    }
}

// Measures from where the target will rest, not from where it is now. A clip at 200 still heading
// for 384 and moved by 300 goes to 684; counted from its present place it would stop at 500. A
// clip without an entry starts from its current y.
void CorrectSpelling_BearJump::moveDown(const rt::DisplayObjectPtr& target, double by) {
    const auto rest = restY_.find(target.get());
    tweenY(target, kScrollSeconds, (rest != restY_.end() ? rest->second : target->y()) + by);
}

// Ends the target's earlier tweens first, so that two never pull on it together, and records the
// new goal for rightTap and moveDown. The pointers in restY_ serve only as keys and are not
// followed.
void CorrectSpelling_BearJump::tweenY(const rt::DisplayObjectPtr& target, double seconds, double y) {
    killTweensOf(target);
    restY_[target.get()] = y;
    rt::TweenProps to;
    to.y = y;
    tweenTo(target, seconds, to);
}
