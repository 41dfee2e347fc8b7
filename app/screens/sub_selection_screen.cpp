/*
 * Shows the path of one set and moves a character along it to open games. A showing reads the
 * saved place and progress, loads the set's bundle, lays out and marks the stars, then either arms
 * the taps or, in automatic advance, walks to the next star. Both ways meet in moveMonster(),
 * which may walk first and then hands over to a transition through openGame(). The bundle and the
 * transition's end can come in either order, so transitionEnded_ decides which callback starts the
 * walk. opening_ blocks a second choice until the next showing or a refusal.
 */
#include "app/screens/sub_selection_screen.h"

#include <algorithm>
#include <cctype>

#include "app/core/app_context.h"
#include "app/core/app_data.h"
#include "app/core/bundle_children.h"
#include "app/core/file_path.h"
#include "app/core/helper.h"
#include "app/core/names.h"
#include "app/core/text.h"
#include "app/core/utilities.h"
#include "app/data/json_database.h"
#include "app/data/progress_record.h"
#include "app/screens/screen_guard.h"
#include "app/screens/transitions.h"
#include "runtime/display/shape.h"

namespace {

bool contains(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

void hideChild(const rt::DisplayObjectPtr& parent, const char* name) {
    if (auto child = bundle::childAs(parent, name)) child->setVisible(false);
}

void playFromStart(const rt::ClipPtr& clip) {
    if (clip) clip->gotoAndPlay(1);
}

// A star's place on a star: its frame, and its `anim` played from the start when it becomes current.
void showCurrent(const rt::ClipPtr& star) {
    if (!star) return;
    star->gotoAndStop(2);
    playFromStart(bundle::childAs<rt::Clip>(star, "anim"));
}

// The text box of a star or board, by the entry's type: 3 rhyming, 2 sight words, 1 letters.
int textBoxFrame(const std::string& type) {
    const std::string t = text::lower(type);
    if (t == "rhyming_words") return 3;
    if (t == "sight") return 2;
    return 1;
}

// "star_" and a whole number, so that "star_x" cannot stand for star 0.
bool isStarName(const std::string& name) {
    const std::string prefix = "star_";
    if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size()) return false;
    for (std::size_t i = prefix.size(); i < name.size() && name[i] != '_'; ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    // The loop stops at a second underscore, so "star_4_b" passes, but it also lets "star__4"
    // through without having seen a digit. This last test rejects that name.
    return std::isdigit(static_cast<unsigned char>(name[prefix.size()])) != 0;
}

}  // namespace

// Cuts out the text between the first underscore and the next one, or the end: "star_12_b" gives
// 12 and "alphabetMc_3" gives 3. A name without a clean number gives 0, the same as entry 0, so
// callers that must tell them apart check the name first, as armTaps() does with isStarName().
int SubSelectionScreen::childNumber(const std::string& name) {
    auto first = name.find('_');
    if (first == std::string::npos) return 0;
    auto end = name.find('_', first + 1);
    const std::string digits =
        name.substr(first + 1, end == std::string::npos ? std::string::npos : end - first - 1);
    // Nine digits at most keep the value within int, so std::stoi cannot throw for range.
    if (digits.empty() || digits.size() > 9) return 0;
    for (char c : digits)
        if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
    return std::stoi(digits);
}

std::string SubSelectionScreen::bundleFile(const std::string& setKey) {
    return std::string(AppData::BWKPath) + setKey + "_SubSelection" + rt::kBundleExtension;
}

SubSelectionScreen::SubSelectionScreen(AppContext& ctx) : ctx_(ctx) {}

// The owners are torn down for good here, while removeScreen() resets them so that the next
// showing can use them again.
SubSelectionScreen::~SubSelectionScreen() {
    taps_.teardown();
    owner_.teardown();
    if (scroller_) scroller_->detach();
    Utilities::offParent(container_);
}

void SubSelectionScreen::showSubSelectionScreen(bool playNextGame) {
    // A showing that was never removed goes first, since its listeners and its loader would
    // otherwise mix with the new ones.
    if (container_) removeScreen();
    setKey_ = AppData::CurrentSet;
    setLength_ = ctx_.jsonDatabase().getSetLength();
    auto progress = ProgressRecord::open(ctx_.rt.store, ctx_.rt.log, setKey_, setLength_);
    characterIsAt_ = progress.characterIsAt;
    pathProgress_ = progress.pathProgress;
    playNextGame_ = playNextGame;
    opening_ = false;
    // Called at a transition's midpoint (before its first announcement) or outside any transition.
    transitionEnded_ = !ctx_.screenChange.pending();
    if (!transitionEnded_)
        ctx_.rt.stage->addEventListener(Transitions::Transition_Over, owner_, [this] {
            // The midpoint's announcement comes while the change is still pending; the end's after.
            if (ctx_.screenChange.pending() || transitionEnded_) return;
            transitionEnded_ = true;
            // If the bundle is not in yet, shown_ is false and nothing starts here; loaded() then
            // finds transitionEnded_ set and advances itself.
            if (shown_ && playNextGame_) {
                advance();
            } else if (allDonePending_) {
                allDonePending_ = false;
                ctx_.screenChange.release();
            }
        });

    container_ = openScreenContainer(ctx_.rt, "SubSelectionScreen_Container", loader_);
    auto file =
        FilePath::join(ctx_.rt.log, AppData::BWKPath, setKey_ + "_SubSelection" + rt::kBundleExtension);
    // No path to walk: the back key must not stay blocked by an advance that cannot come.
    auto noPath = [this] {
        playNextGame_ = false;
        finishAllDone();
        broken();
    };
    const bool started = file && loader_->load(
                                     FilePath::getFilePath(ctx_.rt.files, *file),
                                     [this](const rt::BundlePtr& bundle) { loaded(bundle); },
                                     [noPath](const std::string&) { noPath(); });
    if (!started) noPath();
}

void SubSelectionScreen::broken() {
    // The screen stands empty under its own name, so the back key still leads to the set selection.
    Helper::currentScreen = names::screen::kSubSelection;
    broken_ = true;
}

// Lifts the block on screen changes once nothing is left to advance to. While the transition still
// runs, it only leaves a note in allDonePending_, and the Transition_Over listener does the
// release at the end.
void SubSelectionScreen::finishAllDone() {
    allDonePending_ = !transitionEnded_;
    if (transitionEnded_) ctx_.screenChange.release();
}

void SubSelectionScreen::loaded(const rt::BundlePtr& bundle) {
    Helper::currentScreen = names::screen::kSubSelection;
    clip_ = bundle->child("clip");
    backButton_ = bundle->child("backButton");
    // The cast gives null for a child that is not a clip, so a path of the wrong kind is handled
    // below just like a missing one.
    path_ = std::dynamic_pointer_cast<rt::Clip>(bundle->child("path"));
    character_ = bundle::childAs<rt::Clip>(path_, "character");
    if (!clip_ || !backButton_ || !path_ || !character_) {
        ctx_.rt.log.write("Path bundle of " + setKey_ + " lacks clip, backButton, path or path.character");
        // All four are dropped together, so no half-filled set of pointers outlives a failed load.
        clip_ = backButton_ = nullptr;
        path_ = character_ = nullptr;
        playNextGame_ = false;
        finishAllDone();
        broken();
        return;
    }
    shown_ = true;
    if (playNextGame_ && characterIsAt_ >= setLength_ - 1) {
        // The whole set is done: a plain visit from here on, and the back key works once the cover is gone.
        playNextGame_ = false;
        finishAllDone();
    }
    // The button must be in the container before layout(), which changes its child index on a
    // plain visit. During automatic advance it stays off the screen.
    if (!playNextGame_) container_->addChild(backButton_);
    layout();
    placeStars();
    if (playNextGame_) {
        if (scroller_) scroller_->pause();
        // The cover went before the bundle came: walk on now.
        if (transitionEnded_) advance();
    } else {
        armTaps();
    }
}

// Scales and places the parts, puts the path's clips on frame 3 and builds the scroller. It must
// run before placeStars(), which moves reached stars off frame 3 and scrolls to the character.
void SubSelectionScreen::layout() {
    const double H = Helper::_height, W = Helper::_width;
    Utilities::scalingHeight(clip_.get(), 1.01);
    Utilities::placing(clip_.get(), Helper::stageCenterX, Helper::stageCenterY);
    Utilities::scalingHeight(path_.get(), 1.01);
    Utilities::placing(path_.get(), 0, 0);
    Utilities::scalingHeight(backButton_.get(), 0.12);
    Utilities::placing(backButton_.get(), 0.02 * H, 0.02 * H);
    container_->addChild(clip_);
    for (const auto& child : path_->children())
        if (auto c = std::dynamic_pointer_cast<rt::Clip>(child)) c->gotoAndStop(3);
    if (!playNextGame_) {
        for (const auto& child : path_->children())
            if (contains(child->name(), "star")) hideChild(child, "lockBtn");
        container_->setChildIndex(backButton_, container_->numChildren() - 1);
    }
    hitArea_ = rt::Container::create();
    hitArea_->setName("SubSelectionScrollArea");
    auto touch = rt::Shape::create();
    touch->fillRect(0, 0, W, H, 0x000000, 0);
    hitArea_->addChild(touch);
    scroller_ =
        Utilities::addScroll(ctx_.rt, path_, *container_, true, false, kScrollName, hitArea_, {0, 0, W, H});
    if (scroller_) scroller_->setBarsHidden(false);
    // Raised once more after addScroll(), so that the scrolling path does not end up above the
    // button. The parent test skips automatic advance, where the button was not added.
    if (backButton_->parent() == container_.get())
        container_->setChildIndex(backButton_, container_->numChildren() - 1);
}

rt::ClipPtr SubSelectionScreen::star(int index) const {
    return bundle::childAs<rt::Clip>(path_, "star_" + std::to_string(index));
}

rt::ClipPtr SubSelectionScreen::board(int index) const {
    return bundle::childAs<rt::Clip>(path_, "alphabetMc_" + std::to_string(index));
}

// The character's standing place at a star, up and to the left of the star's own position: a star
// at (300, 200) that is 80 wide and 60 high gives (260, 185). Without a star it is the character's
// present place, so a walk there goes nowhere.
rt::Point SubSelectionScreen::spotOf(const rt::DisplayObjectPtr& s) const {
    if (!s) return {character_->x(), character_->y()};
    return {s->x() - s->width() / 2, s->y() - s->height() / 4};
}

// Hides what lies beyond the set's length, fills the text boxes, then marks the stars and places
// the character. Frame 3, left by layout(), stays on stars not yet reached; reached ones get frame
// 1 and current ones frame 2.
void SubSelectionScreen::placeStars() {
    auto& db = ctx_.jsonDatabase();
    character_->gotoAndStop(1);
    playFromStart(bundle::childAs<rt::Clip>(character_, "mc"));
    for (const auto& child : path_->children()) {
        auto c = std::dynamic_pointer_cast<rt::Clip>(child);
        if (!c) continue;
        const std::string& name = c->name();
        const int number = childNumber(name);
        // Entries count from 0, so with a set length of 10 the children numbered 10 and up are
        // hidden. Children without a number count as 0 and stay visible in such a set.
        if (number >= setLength_) {
            c->setVisible(false);
            continue;
        }
        if (contains(name, "star")) {
            hideChild(c, "lockBtn");
            hideChild(c, "words");
            hideChild(c, "gameType");
            if (auto box = bundle::childAs<rt::Clip>(c, "textBox")) {
                box->gotoAndStop(textBoxFrame(db.getGameType(number)));
                bundle::setTextOf(box, " ");
            }
        } else if (contains(name, "alphabetMc_")) {
            const std::string type = db.getGameType(number);
            const int frame = textBoxFrame(type);
            if (auto box = bundle::childAs<rt::Clip>(c, "textBox")) {
                box->gotoAndStop(frame);
                // Letter boards show their letter; a board of another type gets this text only
                // when it is board 0.
                if (frame == 1 || number == 0) bundle::setTextOf(box, text::upper(db.getAlphabet(number)));
            }
        }
    }

    // A fresh set on a plain visit: the character walks in from entry_0 to entry_1 and waits
    // beside the path. Only x is tweened, so y stays at entry_0's until moveMonster() sets it.
    if (characterIsAt_ == 0 && pathProgress_ == 0 && !playNextGame_) {
        auto from = path_->getChildByName("entry_0");
        auto to = path_->getChildByName("entry_1");
        if (from) character_->setPosition(from->x(), from->y());
        showCurrent(star(0));
        if (to) {
            rt::TweenProps props;
            props.x = to->x();
            ctx_.rt.tweens.to(owner_, character_, kWalkSeconds, props);
        }
        return;
    }
    for (int i = 0; i <= pathProgress_; ++i) {
        if (auto s = star(i)) s->gotoAndStop(1);
        if (auto b = board(i); b && b->totalFrames() > 1) b->gotoAndStop(1);
    }
    // The furthest star and the one the character stands on may differ after an earlier entry was
    // replayed, and then both are marked as current. Automatic advance marks just the star it
    // leaves from.
    if (!playNextGame_) showCurrent(star(pathProgress_));
    auto at = star(characterIsAt_);
    auto spot = spotOf(at);
    character_->setPosition(spot.x, spot.y);
    character_->setVisible(true);
    showCurrent(at);
    scrollToCharacter(at);
}

// Brings the character's star into view. With a stage 1000 wide and an unscrolled path 4000 wide
// at scale 1, a star at 300 needs no scroll, one at 1500 scrolls to the nearest earlier star with
// another x, and one at 3700 has only 300 left, not more than 500, so the path goes to its right
// end.
void SubSelectionScreen::scrollToCharacter(const rt::DisplayObjectPtr& at) {
    if (!at || !scroller_) return;
    const double W = Helper::_width;
    const bool pastStart = at->x() > W / 2;
    const double stageX = path_->localToGlobal({at->x(), at->y()}).x;
    const bool beforeEnd = path_->width() - stageX > W / 2;
    if (pastStart && beforeEnd) {
        // The nearest earlier star standing elsewhere; none (down to star 0) leaves the path at its start.
        for (int i = characterIsAt_ - 1; i >= 0; --i) {
            auto earlier = star(i);
            if (earlier && earlier->x() != at->x()) {
                scroller_->scrollTo(earlier->x(), 0, false);
                return;
            }
        }
    } else if (!beforeEnd) {
        scroller_->scrollToRight(false);
    }
}

void SubSelectionScreen::armTaps() {
    // Cleared first, because a refused transition arms the taps again and a star must not answer
    // twice.
    taps_.reset();
    for (const auto& child : path_->children()) {
        const std::string name = child->name();
        if (!isStarName(name) || childNumber(name) >= setLength_) continue;
        child->on(rt::PointerType::Tap, taps_, [this, name](rt::PointerEvent&) { tapped(name); });
    }
    character_->on(rt::PointerType::Tap, taps_, [this](rt::PointerEvent&) { tapped("character"); });
    backButton_->on(rt::PointerType::Tap, taps_, [this](rt::PointerEvent&) { removeAllStuff(); });
}

void SubSelectionScreen::disarmTaps() {
    taps_.reset();
}

void SubSelectionScreen::tapped(const std::string& name) {
    if (!shown_ || opening_ || playNextGame_ || ctx_.screenChange.busy()) return;
    selectionSnd_.play(ctx_.soundManager(), std::string(AppData::OtherSound) + kTapClick);
    // The number is read before disarmTaps(), as name refers to a string held by the tap handler,
    // which may go with taps_.
    const int index = name == "character" ? 0 : childNumber(name);
    disarmTaps();
    // Star 0 has no star before it to walk from, so it takes the first-entry way, with entry_1 as
    // the starting point. A tap on the character means the same star.
    if (index == 0)
        moveMonster(0, true);
    else
        moveMonster(index);
}

void SubSelectionScreen::advance() {
    if (!shown_ || opening_) return;
    // In a set of 10 with the character at 9, 9 + 1 reaches the length: there is no next game, so
    // the block is lifted instead of being kept for a walk.
    if (characterIsAt_ + 1 >= setLength_) {
        playNextGame_ = false;
        ctx_.screenChange.release();
        return;
    }
    moveMonster(characterIsAt_ + 1);
}

// Takes the choice, saves it, and either walks and then opens the game or opens it at once. An
// index outside the set, or a second call while one is under way, changes nothing.
void SubSelectionScreen::moveMonster(int index, bool firstEntry) {
    if (!shown_ || opening_ || index < 0 || index >= setLength_) return;
    opening_ = true;
    // Blocks other screen changes during the walk and the wait, before any transition is pending.
    ctx_.screenChange.hold();
    // The store gets the new place while characterIsAt_ keeps the old one, which the walk test
    // below still needs. The next showing reads the new value back.
    ProgressRecord::write(ctx_.rt.store, setKey_, ProgressRecord::kCharacterIsAt, index);

    bool walks = false;
    rt::ClipPtr left;
    if (!firstEntry) {
        // From star 4 the character walks to 5, while a tap on 7 or 2 opens the game without a
        // walk.
        walks = characterIsAt_ == index - 1;
        if (walks) {
            left = star(index - 1);
            if (left) left->gotoAndStop(2);
        }
    } else {
        auto entry = path_->getChildByName("entry_1");
        // The comparison is exact: the walk-in has to be finished, with x on entry_1. A tap while
        // the character is still coming in opens the game at once.
        walks = characterIsAt_ == 0 && entry && character_->x() == entry->x();
        if (walks) {
            character_->setPosition(entry->x(), entry->y());
            if (auto b = board(0)) b->gotoAndStop(1);
        }
    }
    if (!walks) {
        openGame(index, false);
        return;
    }
    Utilities::offParent(backButton_);
    character_->gotoAndStop(2);
    playFromStart(bundle::childAs<rt::Clip>(character_, "mc"));
    auto target = star(index);
    auto spot = spotOf(target);
    rt::TweenProps props;
    props.x = spot.x;
    props.y = spot.y;
    rt::TweenOptions options;
    // On arrival the marks change over, and the game opens after a further second. The tween and
    // the timer both belong to owner_, so removeScreen() cancels whatever is left of them.
    options.onComplete = [this, index, target, left, firstEntry] {
        showCurrent(target);
        if (left) left->gotoAndStop(1);
        if (firstEntry)
            if (auto b = board(0)) b->gotoAndStop(1);
        ctx_.rt.timers.start(owner_, kWaitMs, [this, index] { openGame(index, true); });
    };
    ctx_.rt.tweens.to(owner_, character_, kWalkSeconds, props, std::move(options));
}

// Starts the transition to the game. At its midpoint removeScreen() runs first and then the
// callback, which is passed only after a walk, so a game opened directly never moves the progress.
void SubSelectionScreen::openGame(int index, bool walked) {
    std::function<void()> callBack;
    if (walked) callBack = [this, index] { updateProgress(index); };
    Transitions::showTransition(ctx_, {.name = Transitions::Transition_1,
                                       .target = names::target::kGameScreen,
                                       .removeParent = [this] { removeScreen(); },
                                       .callBack = std::move(callBack),
                                       .gameIndex = index,
                                       .backButton = backButton_,
                                       .refused =
                                           [this, alive = owner_.token()] {
                                               if (!rt::isAlive(alive)) return;
                                               // The game did not open: the child must not be left with the
                                               // back key blocked and no taps.
                                               opening_ = false;
                                               playNextGame_ = false;
                                               ctx_.screenChange.release();
                                               // The walk took the button off the screen; a game
                                               // opened directly left it there, hence the parent
                                               // test.
                                               if (backButton_ && container_ && !backButton_->parent())
                                                   container_->addChild(backButton_);
                                               armTaps();
                                           }});
}

// Runs after removeScreen(), which therefore leaves playNextGame_, pathProgress_ and setKey_
// alone. Progress grows one step at a time and only in automatic advance: with 4 saved, index 5
// stores 5, while index 3 or 7 stores nothing.
void SubSelectionScreen::updateProgress(int index) {
    if (playNextGame_ && index == pathProgress_ + 1) {
        pathProgress_ = index;
        ProgressRecord::write(ctx_.rt.store, setKey_, ProgressRecord::kPathProgress, index);
    }
}

// Starts the way back and removes nothing itself; the transition calls removeScreen() at its
// midpoint, under the cover.
void SubSelectionScreen::removeAllStuff() {
    if (!standing() || opening_ || playNextGame_ || ctx_.screenChange.busy()) return;
    backBtnSnd_.play(ctx_.soundManager(), std::string(AppData::OtherSound) + kBackClick);
    disarmTaps();
    opening_ = true;
    Transitions::showTransition(ctx_, {.name = Transitions::Transition_1,
                                       .target = names::target::kSelectionScreen,
                                       .removeParent = [this] { removeScreen(); },
                                       .refused =
                                           [this, alive = owner_.token()] {
                                               if (!rt::isAlive(alive)) return;
                                               opening_ = false;
                                               armTaps();
                                           }});
}

// Ends one showing and leaves the object ready for the next. Each pointer is tested, so it also
// works after a failed load or when called twice.
void SubSelectionScreen::removeScreen() {
    selectionSnd_.stop();
    backBtnSnd_.stop();
    Utilities::removeScroll(kScrollName);
    if (scroller_) scroller_->detach();
    scroller_.reset();
    // Stopped while character_ still points to the clip, as the pointer is cleared below.
    if (character_) ctx_.rt.tweens.killTweensOf(character_.get());
    taps_.reset();
    // The "Transition_Over" listener, the walk and the wait all belong to this showing.
    owner_.reset();
    if (container_) {
        Utilities::clean(container_.get());
        Utilities::offParent(container_);
    }
    // The loader goes after the display tree has been emptied, since the clips in that tree came
    // from its bundle.
    if (loader_) loader_->unloadLoader();
    loader_.reset();
    container_.reset();
    hitArea_.reset();
    clip_ = backButton_ = nullptr;
    path_ = character_ = nullptr;
    shown_ = broken_ = false;
    allDonePending_ = false;
}
