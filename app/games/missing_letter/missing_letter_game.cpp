#include "app/games/missing_letter/missing_letter_game.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

#include "app/core/app_context.h"
#include "app/core/app_data.h"
#include "app/core/helper.h"
#include "app/core/utilities.h"
#include "app/kit/convert_words_into_letters.h"
#include "app/kit/hand_tutorial.h"
#include "app/kit/instruction_handler.h"
#include "app/kit/random_alphabet_handler.h"
#include "app/kit/star_anim_handler.h"
#include "app/kit/victory_anim_handler.h"
#include "app/sound/general_sounds.h"

namespace missing_letter {

namespace {

std::optional<std::size_t> byRule(const Cells& cells, const std::string& target, const std::string& type,
                                  BlankRule rule) {
    const std::size_t n = cells.size();
    if (n == 0) return std::nullopt;
    auto holds = [&](std::size_t k) { return cells[k] == target; };
    if (rule == BlankRule::OnlyCellFirst) {
        if (std::count(cells.begin(), cells.end(), target) == 1)
            return static_cast<std::size_t>(std::find(cells.begin(), cells.end(), target) - cells.begin());
        if (type == "begin") return holds(0) ? std::optional<std::size_t>(0) : std::nullopt;
        if (type == "end") return holds(n - 1) ? std::optional<std::size_t>(n - 1) : std::nullopt;
        if (type == "middle")
            for (std::size_t k = 1; k + 1 < n; ++k)
                if (holds(k)) return k;
        return std::nullopt;
    }
    if (type == "begin") return 0;
    if (type == "end") return n - 1;
    if (type == "middle")
        for (std::size_t k = 0; k < n; ++k)
            if (holds(k)) return k;
    return std::nullopt;
}

}  // namespace

Blank blankSlot(const Cells& cells, const std::string& target, const std::string& type, BlankRule rule) {
    Blank blank;
    blank.index = byRule(cells, target, type, rule);
    if (blank.index && cells[*blank.index] == target) return blank;

    std::string word;
    for (const auto& c : cells) word += c;
    blank.problem = "\"" + word + "\" has no cell \"" + target + "\" at its \"" + type + "\" place";
    blank.index.reset();
    auto it = std::find(cells.begin(), cells.end(), target);
    if (it != cells.end()) {
        blank.index = static_cast<std::size_t>(it - cells.begin());
        blank.problem += "; the cell where it stands is blanked";
    } else {
        blank.problem += "; no slot can be blanked";
    }
    return blank;
}

double growSeconds(std::string_view cellText) {
    if (cellText.size() == 2) return 1.3;
    if (cellText.size() > 3) return 1.8;
    return 0.5;
}

double rowX(double baseX, std::size_t k, std::size_t n, double width) {
    return baseX + (static_cast<double>(k) - (static_cast<double>(n) - 1) / 2) * width;
}

std::optional<int> numberAfter(std::string_view name, std::string_view prefix) {
    if (name.size() <= prefix.size() || !name.starts_with(prefix)) return std::nullopt;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    int value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc{} || end != last || *first == '+' || *first == '-') return std::nullopt;
    return value;
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string letterVoice(const std::string& cellText) {
    return std::string(AppData::AlphabetSound) + lower(cellText) + "_Quorin.mp3";
}

std::string wordVoice(const std::string& word) {
    return std::string(AppData::WordSound) + lower(word) + ".mp3";
}

}  // namespace missing_letter

using namespace missing_letter;

namespace {

constexpr const char* kObj = "obj";
constexpr const char* kSlot = "Targetobj";
constexpr const char* kBlankText = " ";
constexpr double kPickUpTilt = -15;
constexpr double kRiseSeconds = 0.5;
constexpr double kShrinkSeconds = 0.8;
constexpr double kGrow = 1.2;

// Children of `parent` named prefix + number, by number.
std::vector<std::pair<int, rt::DisplayObjectPtr>> numbered(const rt::ContainerPtr& parent,
                                                           std::string_view prefix) {
    std::vector<std::pair<int, rt::DisplayObjectPtr>> found;
    if (!parent) return found;
    for (const auto& c : parent->children())
        if (auto n = numberAfter(c->name(), prefix)) found.emplace_back(*n, c);
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return found;
}

void hideNumbered(const rt::ContainerPtr& parent, std::string_view prefix) {
    if (!parent) return;
    for (auto& [n, c] : numbered(parent, prefix))
        if (n < parent->numChildren()) c->setVisible(false);
}

}  // namespace

MissingLetterGame::MissingLetterGame(AppContext& context, MissingLetterStyle style)
    : BaseGame(context), style_(style) {}

// Also here, so that a game dropped without the manager's teardown leaves no drag behind.
MissingLetterGame::~MissingLetterGame() {
    removeAllStuff();
}

std::string MissingLetterGame::text(const rt::DisplayObjectPtr& clip) {
    auto field = child<rt::TextField>(clip, "txt");
    return field ? field->text() : std::string();
}

void MissingLetterGame::setText(const rt::DisplayObjectPtr& clip, const std::string& value) {
    if (auto field = child<rt::TextField>(clip, "txt")) field->setText(value);
}

void MissingLetterGame::logProblem(const std::string& what) {
    ctx.rt.log.write("Missing-letter game: " + what);
}

bool MissingLetterGame::hasLabel(const std::string& label) const {
    return std::find(charLabels_.begin(), charLabels_.end(), label) != charLabels_.end();
}

void MissingLetterGame::setUp() {
    target_ = lower(letter());
    type_ = type();
    // The playfield goes in first so that the buttons lie above it.
    mainAct_ = takeMainAct();
    if (const auto& home = homeButton()) {
        Utilities::scalingHeight(home.get(), 0.12);
        Utilities::placing(home.get(), 0.02 * Helper::_height, 0.02 * Helper::_height);
        container()->addChild(home);
    }

    bg_ = child<rt::Clip>(mainAct_, "bg");
    if (!bg_) {
        logProblem("the bundle has no mainAct.bg; nothing to play");
        return;
    }
    char_ = child<rt::Clip>(bg_, "char");
    if (char_) {
        for (const auto& [name, frame] : char_->labels()) charLabels_.push_back(name);
        if (!style_.idleEveryRound) char_->gotoAndStop(1);
    } else {
        logProblem("the bundle has no bg.char");
    }
    auto mc = child<rt::Container>(bg_, "mc");
    slotHolder_ = style_.slotsInBody ? child<rt::Container>(mc, "body") : mc;
    base_ = child(mc, "base");
    head_ = child(mc, "head");
    if (!slotHolder_)
        logProblem(style_.slotsInBody ? "the bundle has no bg.mc.body" : "the bundle has no bg.mc");
    if (style_.centredRow && !base_)
        logProblem("the bundle has no bg.mc.base; the slots stay where they stand");
    // Each round puts the row at base.y and lets it rise back to where the bundle drew it.
    for (auto& [n, slot] : numbered(slotHolder_, kSlot)) authoredY_[slot.get()] = slot->y();
}

void MissingLetterGame::firstRound() {
    hideRound();
    buildRound();
}

void MissingLetterGame::cleanUp() {
    if (picked_) picked_->stopDrag();
    picked_.reset();
    dropReaction();
    cancelTimer(spellTimer_);
    spellTimer_ = 0;
}

void MissingLetterGame::hideRound() {
    hideNumbered(bg_, kObj);
    hideNumbered(slotHolder_, kSlot);
}

void MissingLetterGame::buildRound() {
    // A reaction of the last round must not come back and hand input to this one; one still running is
    // cut short so the character does not stay on it.
    const bool reacting = !reactionMc_.expired();
    dropReaction();
    unlistenAll();
    cells_.clear();
    choices_.clear();
    slots_.clear();
    choiceClips_.clear();
    downIds_.clear();
    blank_.reset();
    playable_ = solved_ = spellStarted_ = false;
    if ((style_.idleEveryRound || reacting) && char_) char_->gotoAndStop(1);
    if (!bg_) return;

    auto& words = this->words();
    if (static_cast<std::size_t>(gameCounter_) >= words.size()) {
        logProblem("no word left for round " + std::to_string(gameCounter_ + 1));
        return;
    }
    word_ = lower(words[static_cast<std::size_t>(gameCounter_)]);
    ++gameCounter_;
    cells_ = ConvertWordsIntoLetters(ctx.rt.log).getLettersArray(target_, word_, type_);

    // The choice clips, in number order.
    if (style_.everyObjClip) {
        for (auto& [n, c] : numbered(bg_, kObj))
            if (auto clip = std::dynamic_pointer_cast<rt::Clip>(c)) choiceClips_.push_back(clip);
    } else {
        for (int i = 0; i < style_.fixedChoices; ++i) {
            auto clip = child<rt::Clip>(bg_, kObj + std::to_string(i));
            if (clip)
                choiceClips_.push_back(clip);
            else
                logProblem("the bundle has no bg." + std::string(kObj) + std::to_string(i));
        }
    }
    const std::size_t wanted =
        style_.everyObjClip ? choiceClips_.size() : static_cast<std::size_t>(style_.fixedChoices);
    auto distractors = RandomAlphabetHandler(ctx.rt.random, ctx.rt.log).getRandomAlphabet(target_);
    for (std::size_t i = 0; i + 1 < wanted && i < distractors.size(); ++i)
        choices_.push_back(lower(distractors[i]));
    choices_.push_back(target_);
    Utilities::ShuffleArray(ctx.rt.random, choices_);
    downIds_.assign(choiceClips_.size(), 0);

    if (cells_.empty()) {
        logProblem("\"" + word_ + "\" gives no letter cells for \"" + target_ + "\" at \"" + type_ + "\"");
        return;
    }
    if (!takeSlots()) return;

    for (std::size_t i = 0; i < choiceClips_.size(); ++i) {
        auto& clip = choiceClips_[i];
        if (style_.choicesToFrameOne) clip->gotoAndStop(1);
        clip->setVisible(i < choices_.size());
        if (i < choices_.size()) setText(clip, choices_[i]);
    }
    for (std::size_t k = 0; k < slots_.size(); ++k) {
        slots_[k]->setVisible(true);
        setText(slots_[k], cells_[k]);
    }
    if (style_.baseClips)
        if (auto bases = child<rt::Container>(slotHolder_, "base"))
            for (int i = 0; i < slotHolder_->numChildren(); ++i)
                if (auto b = bases->getChildByName("base" + std::to_string(i)))
                    b->setVisible(static_cast<std::size_t>(i) <= cells_.size());

    const Blank blank = missing_letter::blankSlot(cells_, target_, type_, style_.blank);
    if (!blank.problem.empty()) logProblem(blank.problem);
    const auto targetAt = std::find(choices_.begin(), choices_.end(), target_) - choices_.begin();
    if (!blank.index || static_cast<std::size_t>(targetAt) >= choiceClips_.size()) {
        if (blank.index) logProblem("no choice clip can show \"" + target_ + "\"");
        // Nothing the child could do here would be right: the round stays empty, home and next still work.
        hideRound();
        return;
    }
    blank_ = blank.index;
    auto blankClip = slots_[*blank_];
    blankClip->gotoAndStop(2);
    setText(blankClip, kBlankText);
    if (style_.centredRow && base_) layRow();

    // The hand ends where the blank slot is now: for a rising row, at its row x on base.y.
    if (gameCounter_ == 1)
        ctx.handTutorial().DragAnimation(container(), choiceClips_[static_cast<std::size_t>(targetAt)].get(),
                                         bg_.get(), blankClip.get(), slotHolder_.get());
    playable_ = true;
    listenAll();
}

bool MissingLetterGame::takeSlots() {
    for (auto& [n, c] : numbered(slotHolder_, kSlot)) {
        if (n < style_.firstSlot) continue;
        auto slot = std::dynamic_pointer_cast<rt::Clip>(c);
        if (slot && slots_.size() < cells_.size()) slots_.push_back(slot);
    }
    if (slots_.size() < cells_.size()) {
        logProblem("\"" + word_ + "\" has " + std::to_string(cells_.size()) +
                   " letter cells but the bundle only " + std::to_string(slots_.size()) + " slots");
        slots_.clear();
        hideRound();
        return false;
    }
    for (auto& slot : slots_) {
        slot->gotoAndStop(1);
        if (style_.centredRow) {
            slot->setScale(1);
            if (base_) slot->setX(base_->x());
        }
    }
    return true;
}

void MissingLetterGame::layRow() {
    const std::size_t n = slots_.size();
    for (std::size_t k = 0; k < n; ++k) {
        auto& slot = slots_[k];
        killTweensOf(slot);
        slot->setX(rowX(base_->x(), k, n, slot->width()));
        auto authored = authoredY_.find(slot.get());
        const double y = authored != authoredY_.end() ? authored->second : slot->y();
        slot->setY(base_->y());
        rt::TweenProps props;
        props.y = y;
        tweenTo(slot, kRiseSeconds, props);
    }
}

void MissingLetterGame::listen(std::size_t choice) {
    if (choice >= choiceClips_.size() || downIds_[choice]) return;
    downIds_[choice] = onPointer(choiceClips_[choice], rt::PointerType::Down,
                                 [this, choice](rt::PointerEvent& e) { pickUp(choice, e); });
}

void MissingLetterGame::unlisten(std::size_t choice) {
    if (choice >= choiceClips_.size() || !downIds_[choice]) return;
    offPointer(choiceClips_[choice], rt::PointerType::Down, downIds_[choice]);
    downIds_[choice] = 0;
}

void MissingLetterGame::listenAll() {
    for (std::size_t i = 0; i < choiceClips_.size(); ++i) listen(i);
}

void MissingLetterGame::unlistenAll() {
    for (std::size_t i = 0; i < downIds_.size(); ++i) unlisten(i);
}

void MissingLetterGame::pickUp(std::size_t choice, rt::PointerEvent& event) {
    // A second finger neither drags nor takes the letter away from the first.
    if (!event.primary() || picked_ || solved_ || !playable_ || removed()) return;
    auto clip = choiceClips_[choice];
    ctx.handTutorial().removeAllStuff();
    ctx.instructionHandler().stopIns();

    home_ = {clip->x(), clip->y()};
    pickedScaleX_ = clip->scaleX();
    pickedScaleY_ = clip->scaleY();
    auto water = child(clip, "water");
    if (style_.voicedPickUp) {
        if (water) {
            water->setVisible(false);
            if (clip->name() == "obj2") clip->setRotation(kPickUpTilt);
        } else if (auto extra = child(clip, "extra")) {
            extra->setVisible(false);
        }
        unlisten(choice);
    } else {
        if (water) water->setVisible(false);
        unlistenAll();
        if (style_.headScalesPickUp && head_ && !slots_.empty()) {
            clip->setScaleX(slots_.front()->scaleX() / kGrow);
            clip->setScaleY(slots_.front()->scaleY() / kGrow);
        }
        const rt::Point at = bg_->globalToLocal(event.stage);
        clip->setPosition(at.x, at.y - clip->height() / 2);
    }
    picked_ = clip;
    clip->startDrag();
    bg_->setChildIndex(clip, bg_->numChildren() - 1);
    upId_ = onPointer(ctx.rt.stage, rt::PointerType::Up, [this](rt::PointerEvent& e) { release(e); });
    if (style_.voicedPickUp) playLetter(text(clip), true);
}

void MissingLetterGame::release(rt::PointerEvent& event) {
    if (!event.primary() || !picked_) return;
    auto clip = std::move(picked_);
    picked_.reset();
    clip->stopDrag();
    offPointer(ctx.rt.stage, rt::PointerType::Up, upId_);
    upId_ = 0;
    if (rightDrop(clip))
        right(clip);
    else
        wrong(clip);
}

bool MissingLetterGame::rightDrop(const rt::ClipPtr& clip) const {
    if (text(clip) != target_) return false;
    auto hit = child(clip, "hitArea");
    const rt::DisplayObject& part = hit ? *hit : *clip;
    for (const auto& slot : slots_)
        if (text(slot) == kBlankText && part.hitTestObject(*slot)) return true;
    return false;
}

void MissingLetterGame::putHome(const rt::ClipPtr& clip) {
    clip->setPosition(home_.x, home_.y);
    clip->setScaleX(pickedScaleX_);
    clip->setScaleY(pickedScaleY_);
}

void MissingLetterGame::right(const rt::ClipPtr& clip) {
    // The round is settled before any sound starts: a chime whose file is missing calls back at once,
    // and the spell-out must find the slot filled and the letters still.
    solved_ = true;
    unlistenAll();
    auto slot = blankSlot();
    auto water = child(clip, "water");
    auto extra = water ? nullptr : child(clip, "extra");
    if (style_.voicedPickUp) {
        if (water) {
            water->setVisible(true);
            if (clip->name() == "obj2") clip->setRotation(0);
        } else if (extra) {
            extra->setVisible(true);
        }
    }
    clip->setVisible(false);
    putHome(clip);
    lastDropped_ = clip;
    slot->gotoAndStop(1);
    slot->setVisible(true);
    setText(slot, target_);

    auto idle = [this] {
        if (char_) char_->gotoAndStop(1);
    };
    if (style_.happyOnExtra && extra)
        react("happy", {}, true);
    else
        react("right", idle);

    ctx.instructionHandler().disableButton();
    ctx.starAnimHandler().showStars(container(), slot, style_.starLabel);
    if (style_.starChime) {
        ctx.generalSounds().playStarChimeSound(owner(), [this] { startSpellOut(); });
    } else {
        ctx.generalSounds().playRIghtSound();
        spellTimer_ = after(style_.spellDelayMs, [this] {
            spellTimer_ = 0;
            startSpellOut();
        });
    }
}

void MissingLetterGame::wrong(const rt::ClipPtr& clip) {
    putHome(clip);
    if (style_.voicedPickUp) {
        if (auto water = child(clip, "water"))
            water->setVisible(true);
        else if (auto extra = child(clip, "extra"))
            extra->setVisible(true);
        if (clip->name() == "obj2") clip->setRotation(0);
    }
    const auto at = static_cast<std::size_t>(std::find(choiceClips_.begin(), choiceClips_.end(), clip) -
                                             choiceClips_.begin());
    listen(at);
    auto idle = [this] {
        if (char_) char_->gotoAndStop(1);
    };
    if (style_.wrongHoldsInput) {
        // The others wait for the reaction; a drag that is still going by then settles its own clip.
        auto resume = [this, idle] {
            idle();
            if (!picked_ && !solved_) listenAll();
        };
        if (hasLabel("wrong")) {
            react("wrong", resume);
        } else {
            logProblem("bg.char has no \"wrong\" label");
            resume();
        }
    } else if (hasLabel("wrong")) {
        react("wrong", idle);
    }
    ctx.generalSounds().playWrongSound();
    ctx.instructionHandler().enableButton();
}

void MissingLetterGame::dropReaction() {
    ++reactionRun_;
    if (auto mc = reactionMc_.lock()) mc->clearFrameHook(reactionFrame_);
    reactionMc_.reset();
    reactionFrame_ = 0;
}

void MissingLetterGame::react(const std::string& label, std::function<void()> then, bool loop) {
    dropReaction();
    if (removed()) return;
    rt::ClipPtr mc;
    if (char_ && hasLabel(label)) {
        char_->gotoAndStop(label);
        mc = child<rt::Clip>(char_, "mc");
    }
    if (!mc) {
        logProblem("bg.char has no \"" + label + "\" reaction with an inner mc");
        if (then) then();
        return;
    }
    const std::uint64_t run = reactionRun_;
    mc->gotoAndPlay(1);
    const int last = mc->totalFrames();
    if (last <= 1) {
        // A one-frame clip never reaches a later frame: its follow-up comes on the next tick.
        if (then && !loop)
            after(0, [this, run, then] {
                if (run == reactionRun_) then();
            });
        return;
    }
    reactionMc_ = mc;
    reactionFrame_ = last;
    std::weak_ptr<rt::Clip> weak = mc;
    mc->setFrameHook(last, owner(), [this, run, weak, last, label, then, loop] {
        auto m = weak.lock();
        if (m) m->clearFrameHook(last);
        if (run != reactionRun_ || !m) return;
        reactionMc_.reset();
        if (loop) {
            react(label, then, true);
            return;
        }
        m->gotoAndStop(last - 1);
        if (then) then();
    });
}

void MissingLetterGame::playLetter(const std::string& cellText, bool stopPrevious) {
    if (stopPrevious && letterVoice_) stopSound(letterVoice_);
    letterVoice_ = playSound(letterVoice(cellText));
}

void MissingLetterGame::startSpellOut() {
    if (spellStarted_ || !solved_ || removed()) return;
    spellStarted_ = true;
    spell(0);
}

void MissingLetterGame::spell(std::size_t k) {
    if (k >= slots_.size()) {
        roundEnded();
        return;
    }
    auto slot = slots_[k];
    const std::string cell = text(slot);
    playLetter(cell, style_.spellStopsVoice);
    const double sx = style_.relativeSpellScale ? slot->scaleX() : 1.0;
    const double sy = style_.relativeSpellScale ? slot->scaleY() : 1.0;
    rt::TweenProps grow;
    grow.scaleX = kGrow * sx;
    grow.scaleY = kGrow * sy;
    rt::TweenOptions options;
    std::weak_ptr<rt::Clip> weak = slot;
    options.onComplete = [this, weak, sx, sy, k] {
        auto s = weak.lock();
        if (!s) return;
        rt::TweenProps back;
        back.scaleX = sx;
        back.scaleY = sy;
        rt::TweenOptions next;
        next.onComplete = [this, k] { spell(k + 1); };
        tweenTo(s, kShrinkSeconds, back, std::move(next));
    };
    tweenTo(slot, growSeconds(cell), grow, std::move(options));
}

void MissingLetterGame::roundEnded() {
    if (style_.victoryAfterWordVoice) {
        // A word voice whose file is missing calls back at once, and the victory follows at once.
        playSound(wordVoice(word_), 1, [this] { iteration(); });
    } else {
        playSound(wordVoice(word_));
        iteration();
    }
}

void MissingLetterGame::iteration() {
    if (removed()) return;
    const bool more = static_cast<std::size_t>(gameCounter_) < words().size();
    if (!more && style_.victoryReaction && hasLabel("victory")) react("victory");
    auto done =
        more ? std::function<void()>([this] { nextRound(); }) : std::function<void()>([this] { gameOver(); });
    if (!ctx.victoryAnimHandler().showVictory(container(), {}, owner(), std::move(done)))
        logProblem("the victory animation could not start");
}

void MissingLetterGame::nextRound() {
    // Put home at the right drop already; it only has to show again.
    if (lastDropped_) lastDropped_->setVisible(true);
    hideRound();
    buildRound();
    startStep();
}
