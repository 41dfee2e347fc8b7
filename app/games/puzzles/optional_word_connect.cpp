/*
 * Runs rounds in which a word is spelled by dragging a finger over letter tiles. setUpWord deals a
 * word; press starts a path and turns on the stage following, and moved feeds check, which extends
 * the path and may settle the round before the finger lifts. A release settles whatever is still
 * open. After wrong() the same tiles take a new press, while right() leads through the voices to
 * wordDone, which deals the next word or ends the game. Path entries are indices into shuffled_
 * and letters_, so those two must stay in step.
 */
#include "app/games/puzzles/optional_word_connect.h"

#include <algorithm>

#include "app/core/app_data.h"
#include "app/core/bundle_children.h"
#include "app/core/file_path.h"
#include "app/core/helper.h"
#include "app/core/utilities.h"
#include "app/game/game_kit.h"
#include "app/games/puzzles/puzzle_sounds.h"
#include "app/kit/random_alphabet_handler.h"
#include "app/kit/victory_anim_handler.h"
#include "app/kit/voices.h"
#include "app/sound/sound_manager.h"

using word_connect::Verdict;

namespace {

constexpr const char* kTile = "letter";
constexpr const char* kSlot = "Targetobj";
// Reactions hold the frame before their inner clip's last one.
constexpr auto kRest = CharacterReaction::Rest::BeforeLast;

std::string sound(const char* name) {
    return std::string(AppData::OtherSound) + name;
}

}  // namespace

Optional_wordConnect::Optional_wordConnect(const GameKit& kit)
    : BaseGame(kit, "Word connect"), trace_(kit.rt, owner()), reaction_(kit.rt, owner()) {
    container()->setName("Optional_wordConnect");
}

Optional_wordConnect::~Optional_wordConnect() {
    removeAllStuff();
}

void Optional_wordConnect::setUp() {
    bg_ = std::dynamic_pointer_cast<rt::Container>(takePlayfield("bg"));
    placeHomeButton();
    if (!bg_) {
        logProblem("the bundle has no bg; nothing to play");
        return;
    }
    char_ = bundle::childAs<rt::Clip>(bg_, "char");
    mc_ = bundle::childAs<rt::Container>(bg_, "mc");
    base_ = bundle::childAs(mc_, "base");
    box_ = bundle::childAs(bg_, "box");
    if (!char_) logProblem("the bundle has no char; the words go without reactions");
    if (!mc_) logProblem("the bundle has no mc; the letters show in no slots");
    if (mc_ && !base_) logProblem("the bundle has no mc.base; the slots stay where they stand");
    if (!box_) logProblem("the bundle has no box; the finger itself touches the tiles");
    // The follower only shows where the finger is: it must not take the presses meant for the tiles.
    if (box_) box_->setInputPassThrough(true);

    for (const auto& [n, c] : bundle::numbered(bg_, kTile))
        if (auto tile = std::dynamic_pointer_cast<rt::Clip>(c); tile && n < bg_->numChildren())
            allTiles_.push_back(tile);
    if (allTiles_.size() > word_connect::kMostTiles) {
        logProblem("the bundle has " + std::to_string(allTiles_.size()) + " tiles; the first " +
                   std::to_string(word_connect::kMostTiles) + " are used");
        // Surplus tiles are hidden as well as dropped, since the rest of the code no longer
        // reaches them.
        for (std::size_t i = word_connect::kMostTiles; i < allTiles_.size(); ++i)
            allTiles_[i]->setVisible(false);
        allTiles_.resize(word_connect::kMostTiles);
    }
    for (const auto& [n, c] : bundle::numbered(mc_, kSlot))
        if (auto slot = std::dynamic_pointer_cast<rt::Clip>(c); slot && n < mc_->numChildren())
            allSlots_.push_back(slot);

    std::vector<std::string> problems;
    // Without mc there are no slots; passing 0 as the limit would leave no room for any word, so
    // the tile limit is used and the words are played without a display.
    words_ = word_connect::playableWords(words(), mc_ ? allSlots_.size() : word_connect::kMostTiles,
                                         allTiles_.size(), problems);
    for (const auto& p : problems) logProblem(p);

    auto makeLine = [] {
        auto shape = rt::Shape::create();
        shape->setInputPassThrough(true);
        return shape;
    };
    line_ = makeLine();
    line2_ = makeLine();
    // Hides every slot first, because setUpWord shows only those its word needs.
    clearBoard();
    setUpWord();
}

void Optional_wordConnect::onStart() {
    // A repeated start speaks again but does not start the music afresh.
    if (!musicStarted_) {
        musicStarted_ = true;
        soundManager().playBG(std::string(AppData::BGSound) + puzzles::kMusic);
    }
    speak();
}

void Optional_wordConnect::speak() {
    if (word_.empty()) return;
    // Runs when the instruction ends, or at once if there is no instruction path, so the word is
    // asked for either way.
    auto wordVoice = [this] { wordSound_ = playSound(kit::wordVoice(word_)); };
    const std::string& name = gameKit.runningEntry.instructionSound;
    if (auto path = FilePath::join(gameKit.rt.log, AppData::InstructionSound, name))
        insSound_ = playSound(*path, 1, wordVoice);
    else
        wordVoice();
}

void Optional_wordConnect::cleanUp() {
    follow(false);
    listenTiles(false);
    reaction_.drop();
    endFades();
    // The lines do not exist if setUp stopped for want of bg.
    if (line_) line_->clear();
    if (line2_) line2_->clear();
}

void Optional_wordConnect::clearBoard() {
    if (!bg_) return;
    for (const auto& slot : allSlots_) slot->setVisible(false);
    for (const auto& tile : allTiles_) bundle::setTextOf(tile, word_connect::kBlank);
}

void Optional_wordConnect::idle() {
    if (char_) char_->gotoAndStop("idle");
}

void Optional_wordConnect::setUpWord() {
    idle();
    reaction_.drop();
    // Must come before shuffled_ is cleared: the listener ids are matched to tiles by index, and
    // with the list empty none would be taken off.
    listenTiles(false);
    shuffled_.clear();
    slots_.clear();
    letters_.clear();
    path_.clear();
    spelled_ = false;
    word_.clear();
    if (line2_) line2_->clear();
    if (!bg_) return;
    // counter_ is the number of words begun, and so also the index of the next one: 0 picks the
    // first word and then becomes 1.
    if (static_cast<std::size_t>(counter_) >= words_.size()) {
        logProblem("no word to play");
        return;
    }
    word_ = words_[static_cast<std::size_t>(counter_)];
    ++counter_;

    for (const auto& tile : allTiles_) tile->gotoAndStop(1);
    shuffled_ = allTiles_;
    for (const auto& slot : allSlots_) {
        // One slot for each letter: a word of 4 letters with 6 slots uses the first four, and the
        // others stay hidden.
        if (slots_.size() >= word_.size()) break;
        slot->gotoAndStop(1);
        slot->setScale(1);
        if (base_) slot->setX(base_->x());
        slot->setVisible(true);
        bundle::setTextOf(slot, word_connect::kBlank);
        slots_.push_back(slot);
    }
    // A second pass, because each position depends on the final number of slots; frame, scale and
    // text are reset before the widths are read.
    if (base_)
        for (std::size_t j = 0; j < slots_.size(); ++j)
            slots_[j]->setX(word_connect::slotX(base_->x(), j, slots_.size(), slots_[j]->width()));
    for (const auto& slot : slots_) {
        rt::TweenProps from;
        from.alpha = 0;
        tweenFrom(slot, kFadeInSeconds, from);
    }

    // The tiles are shuffled, not the letters: letters_[i] belongs to shuffled_[i], and the random
    // order of the tiles scatters the word over the board.
    Utilities::ShuffleArray(gameKit.rt.random, shuffled_);
    const auto filler = RandomAlphabetHandler(gameKit.rt.random, gameKit.rt.log).getRandomAlphabet(" ");
    letters_ = word_connect::tileLetters(word_, shuffled_.size(), filler);
    for (std::size_t i = 0; i < shuffled_.size(); ++i) bundle::setTextOf(shuffled_[i], letters_[i]);
    listenTiles(true);

    bg_->addChild(line_);
    bg_->addChild(line2_);
}

void Optional_wordConnect::listenTiles(bool on) {
    // Old listeners go even when switching on, so a tile never holds two. The ids fit only the
    // order of shuffled_ they were made with.
    for (std::size_t i = 0; i < downIds_.size() && i < shuffled_.size(); ++i)
        offPointer(shuffled_[i], rt::PointerType::Down, downIds_[i]);
    downIds_.clear();
    if (!on) return;
    for (std::size_t i = 0; i < shuffled_.size(); ++i)
        downIds_.push_back(
            onPointer(shuffled_[i], rt::PointerType::Down, [this, i](rt::PointerEvent& e) { press(i, e); }));
}

void Optional_wordConnect::follow(bool on) {
    if (on)
        trace_.start([this](rt::PointerEvent& e) { moved(e); }, [this](rt::PointerEvent& e) { released(e); });
    else
        trace_.stop();
}

rt::Point Optional_wordConnect::tileAt(std::size_t tile) const {
    return {shuffled_[tile]->x(), shuffled_[tile]->y()};
}

void Optional_wordConnect::endFades() {
    for (const auto& slot : slots_)
        if (auto txt = bundle::childAs(slot, bundle::kText)) {
            // Stopping the fade alone would leave the text at whatever alpha it had reached, so
            // full alpha is set as well.
            killTweensOf(txt);
            txt->setAlpha(1);
        }
}

void Optional_wordConnect::press(std::size_t tile, rt::PointerEvent& event) {
    // A second finger starts nothing, nor does a press while a path is drawn.
    if (!event.primary() || drawing() || spelled_ || removed() || tile >= shuffled_.size()) return;
    playSound(sound(puzzles::kStartSound));
    // The texts of a wrong path may still be fading: they must not fade the new letters away.
    endFades();
    // The letters of a wrong path are blanked only here; until now they were merely faded out.
    for (const auto& slot : slots_) bundle::setTextOf(slot, word_connect::kBlank);
    shuffled_[tile]->gotoAndStop(2);
    path_.touch({tile});
    // Puts the follower on the pressed tile, so it does not start from where the last path ended.
    if (box_) box_->setPosition(shuffled_[tile]->x(), shuffled_[tile]->y());
    follow(true);
}

void Optional_wordConnect::moved(rt::PointerEvent& event) {
    if (!event.primary() || !drawing() || !bg_) return;
    // The lines and the follower live in bg_, so the stage position is converted to its
    // coordinates before use.
    const rt::Point at = bg_->globalToLocal(event.stage);
    if (box_) box_->setPosition(at.x, at.y);
    line_->clear();
    // The rubber band runs from the last tile of the path to the finger and is redrawn on every
    // move.
    if (!path_.empty()) {
        const rt::Point from = tileAt(path_.last());
        line_->lineStyle(kLineThickness, 0x000000, kLineAlpha);
        line_->moveTo(from.x, from.y);
        line_->lineTo(at.x, at.y);
    }
    // Comes after the follower has moved, because check tests the tiles against its position.
    check();
}

void Optional_wordConnect::check() {
    std::vector<std::size_t> touched;
    // Used only without a follower; if the stage knows no pointer position, the default point
    // stands in.
    const rt::Point finger = gameKit.rt.stage->pointerPosition().value_or(rt::Point{});
    for (std::size_t i = 0; i < shuffled_.size(); ++i) {
        const auto& tile = shuffled_[i];
        // With a box the whole follower may meet several tiles in one move, and all of them are
        // handed to the path together.
        const bool meets = box_ ? tile->hitTestObject(*box_) : tile->hitTestPoint(finger);
        if (!meets) continue;
        tile->gotoAndStop(2);
        touched.push_back(i);
    }
    path_.touch(touched);
    drawSegments();
    // Shown before the verdict, so the letter that completes or spoils the word is seen in its
    // slot.
    showFormed();
    // A verdict other than Right or Wrong leaves the path open, and the next move or the release
    // decides.
    const Verdict verdict = word_connect::onMove(path_.formed(letters_), word_);
    if (verdict == Verdict::Right)
        right();
    else if (verdict == Verdict::Wrong)
        wrong();
}

void Optional_wordConnect::drawSegments() {
    line2_->clear();
    line2_->lineStyle(kLineThickness, 0x000000, kLineAlpha);
    const auto& tiles = path_.tiles();
    // Starts at 1 because a segment needs two tiles: the path 4, 0, 2 draws 4 to 0 and 0 to 2, and
    // a single tile draws nothing.
    for (std::size_t k = 1; k < tiles.size(); ++k) {
        // Brings the joined tiles to the front of bg_, so the segments run beneath their letters.
        for (std::size_t t : {tiles[k - 1], tiles[k]})
            bg_->setChildIndex(shuffled_[t], bg_->numChildren() - 1);
        const rt::Point a = tileAt(tiles[k - 1]), b = tileAt(tiles[k]);
        line2_->moveTo(a.x, a.y);
        line2_->lineTo(b.x, b.y);
    }
}

void Optional_wordConnect::showFormed() {
    const std::string formed = path_.formed(letters_);
    // Bounded by both lengths: letters beyond the last slot are not shown, and without slots
    // nothing is written.
    for (std::size_t j = 0; j < slots_.size() && j < formed.size(); ++j)
        bundle::setTextOf(slots_[j], std::string(1, formed[j]));
}

void Optional_wordConnect::released(rt::PointerEvent& event) {
    // If a move has already settled the path, following has stopped and the release is not judged
    // a second time.
    if (!event.primary() || !drawing()) return;
    // Unlike a move, a release leaves nothing open: a path that is merely too short counts as
    // wrong.
    if (word_connect::onRelease(path_.formed(letters_), word_) == Verdict::Right)
        right();
    else
        wrong();
}

void Optional_wordConnect::right() {
    playSound(sound(puzzles::kSuccessSound));
    // Blocks new presses until setUpWord resets it, and tells the delayed instruction in wordDone
    // that it is no longer needed.
    spelled_ = true;
    follow(false);
    // Only the rubber band goes; the segments of the finished word stay until setUpWord clears
    // them.
    line_->clear();
    listenTiles(false);
    reaction_.play(
        char_, "right", "mc",
        [this] {
            idle();
            afterRoundVoices([this] { wordDone(); });
        },
        false, kRest);
}

void Optional_wordConnect::afterRoundVoices(std::function<void()> fn) {
    // A word spelled while its instruction still plays, or even before the praise of the word before has
    // ended: that praise, the instruction, then its word (asked for as the instruction ends, before this
    // wait is woken) are each heard whole before the next praise or the way out.
    gameKit.victory.whenPraiseEnded(owner(), [this, fn = std::move(fn)] {
        auto token = owner().token();
        soundManager().whenNoneUnder(AppData::InstructionSound, token, [this, token, fn] {
            soundManager().whenNoneUnder(AppData::WordSound, token, fn);
        });
    });
}

void Optional_wordConnect::wordDone() {
    if (removed()) return;
    // counter_ already includes the word just spelled. With three words it is 1 after the first,
    // so a victory follows, and 3 after the last, which ends the game without one.
    if (static_cast<std::size_t>(counter_) >= words_.size()) {
        gameOver();
        return;
    }
    if (!gameKit.victory.showVictory(container(), {}, owner(), [this] {
            clearBoard();
            setUpWord();
            // The praise may outlast the animation: the next instruction follows it. A word spelled
            // before then has no instruction left to hear.
            gameKit.victory.whenPraiseEnded(owner(), [this, word = counter_] {
                if (word == counter_ && !spelled_) speak();
            });
        }))
        logProblem("the victory animation could not start");
}

void Optional_wordConnect::wrong() {
    playSound(sound(puzzles::kWrongSound));
    for (const auto& slot : slots_)
        if (auto txt = bundle::childAs(slot, bundle::kText)) {
            rt::TweenProps gone;
            gone.alpha = 0;
            // The fade leaves the texts in place at alpha 0; the next press calls endFades and
            // blanks them before new letters are written.
            tweenTo(txt, kFadeOutSeconds, gone);
        }
    follow(false);
    line_->clear();
    line2_->clear();
    // With the path empty and spelled_ still false, a new press can start at once, even while the
    // reaction plays; the tile listeners were never taken off.
    path_.clear();
    for (const auto& tile : shuffled_) tile->gotoAndStop(1);
    reaction_.play(
        char_, "wrong", "mc", [this] { idle(); }, false, kRest);
}
