/*
 * Moves one game at a time through the phases Opening, Standing, Leaving and Idle. playGame makes
 * the game and starts its load under the cover; the bundle, the next button and the first
 * "Transition_Over" may then come in any order, and each of them calls trySetHome, which acts once
 * all are there. A way out shows a transition whose removeParent runs removeAllStuff, while a
 * refused one puts the phase back to Standing. Stage listeners and the home tap belong to
 * gameOwner_ and end with the game; the next button's tap belongs to owner_ and outlives it. A
 * chain survives removeAllStuff, because the arrival after it still has to open the next game.
 */
#include "app/game/game_manager.h"

#include "app/core/app_context.h"
#include "app/core/app_data.h"
#include "app/core/file_path.h"
#include "app/core/helper.h"
#include "app/core/names.h"
#include "app/core/utilities.h"
#include "app/data/json_database.h"
#include "app/data/progress_record.h"
#include "app/game/game_kit.h"
#include "app/game/game_registry.h"
#include "app/kit/victory_anim_handler.h"
#include "app/screens/transitions.h"
#include "app/sound/general_sounds.h"
#include "app/sound/sound_manager.h"

namespace {

// Splits at commas and trims nothing: "A,B" gives "A" and "B", "A," gives "A" and an empty name.
// The result holds at least one name, even for an empty value, so playGame may take back() without
// a check.
std::vector<std::string> splitNames(const std::string& value) {
    std::vector<std::string> names;
    std::size_t from = 0;
    while (true) {
        auto comma = value.find(',', from);
        names.push_back(value.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return names;
}

}  // namespace

void GameManager::addBackRow(AppContext& ctx) {
    // The session is looked up when the key is pressed, so the row can be added before any game
    // has been opened.
    ctx.backKeyRows.add(names::screen::kGameScreen, "game", [c = &ctx] { c->gameSession().backToPath(); });
}

void GameManager::addWays(AppContext& ctx) {
    AppContext* c = &ctx;
    // The cover going up towards the game screen opens the entry's game, unless a chain goes on; under
    // the closed cover the chain's next game opens, once the last one asked for it.
    ctx.screenRouter.add(names::target::kGameScreen,
                         {.coverUp =
                              [c](const ScreenArrival& arrival) {
                                  // During a chain playGame must not run here: it would drop the
                                  // chain and begin the entry again from its first game.
                                  auto& session = c->gameSession();
                                  if (!session.multipleGames())
                                      session.playGame(arrival.gameIndex, arrival.backButton);
                              },
                          .arrive =
                              [c](const ScreenArrival&) {
                                  // nextAsked tells the two arrivals of a chain apart. When the
                                  // first game opens, playGame has already set the chain but
                                  // nothing has asked for more, so no second game is opened over
                                  // it; after a game over the flag is true and the next one opens.
                                  auto& session = c->gameSession();
                                  if (session.multipleGames() && session.openNextGameAsked())
                                      session.openNextGame();
                              }});
    ctx.screenRouter.addLeaving(names::screen::kGameScreen, [c] { c->gameSession().leaveGame(); });
}

GameManager::GameManager(AppContext& ctx) : ctx_(ctx) {}

// The owners go first, so that no listener of theirs can call into the manager while the game is
// being taken down.
GameManager::~GameManager() {
    gameOwner_.teardown();
    owner_.teardown();
    dropGame();
}

void GameManager::loadNextButton() {
    nextLoader_ = std::make_unique<AssetLoader>(ctx_.rt);
    // Reached from a load that does not start, a load that fails and a bundle without the button;
    // the check on nextButton_ keeps the first button if more than one of these happens. The
    // placeholder matters because trySetHome waits for a next button that is not null.
    auto fallback = [this] {
        // A button that is never shown, so that games always get one and the child is never stuck.
        if (nextButton_) return;
        nextButton_ = rt::Container::create();
        nextButton_->setName("nextButton");
        nextButton_->setVisible(false);
        trySetHome();
    };
    const bool started = nextLoader_->load(
        FilePath::getFilePath(ctx_.rt.files, std::string(kNextButtonBundle) + rt::kBundleExtension),
        [this, fallback](const rt::BundlePtr& bundle) {
            auto button = bundle->child("nextButton");
            // Out of the bundle before it is released, which would stop its animation.
            Utilities::offParent(button);
            nextLoader_->unloadLoader();
            if (!button) {
                ctx_.rt.log.write("Next button bundle lacks nextButton");
                fallback();
                return;
            }
            nextButton_ = button;
            Utilities::scalingHeight(nextButton_.get(), 0.12);
            Utilities::placing(nextButton_.get(), Helper::_width, Helper::_height);
            armNext();
            // The game's bundle may have come first and be waiting for this button alone.
            trySetHome();
        },
        [fallback](const std::string&) { fallback(); });
    if (!started) fallback();
}

void GameManager::armNext() {
    // A non-zero nextTap_ means the listener is in place, so arming twice cannot make one tap
    // count as two.
    if (!nextButton_ || nextTap_) return;
    nextTap_ = nextButton_->on(rt::PointerType::Tap, owner_, [this](rt::PointerEvent&) { nextTapped(); });
}

void GameManager::disarmNext() {
    if (nextButton_ && nextTap_) nextButton_->off(rt::PointerType::Tap, nextTap_);
    nextTap_ = 0;
}

void GameManager::nextTapped() {
    // The guard alone: a way out that failed to load must leave the buttons usable.
    if (!onGameScreen() || ctx_.screenChange.busy()) return;
    nextBtnSnd_.play(ctx_.soundManager(), std::string(AppData::OtherSound) + kNextClick);
    // Disarmed for the length of the transition; its callBack arms the button again for the next
    // game, and a refusal does so for this one.
    disarmNext();
    enter(Phase::Leaving);
    Transitions::showTransition(ctx_, {.name = Transitions::Transition_1,
                                       .target = names::target::kSubSelectionScreen,
                                       .removeParent =
                                           [this] {
                                               // Leaving by this button gives up the chain's
                                               // remaining games as well.
                                               chain_.reset();
                                               removeAllStuff();
                                           },
                                       .callBack = [this] { armNext(); },
                                       .playNextGame = true,
                                       .refused =
                                           [this, alive = gameOwner_.token()] {
                                               // The token belongs to the game that was left. If a
                                               // refusal comes after that game is gone, it must not
                                               // change the phase of whatever has taken its place.
                                               if (!rt::isAlive(alive)) return;
                                               enter(Phase::Standing);
                                               armNext();
                                           }});
}

// Only silences the game. It keeps its object and its picture, which stay under the closing cover
// until the transition runs removeAllStuff.
void GameManager::leaveGame() {
    if (game_) rt::guarded(ctx_.rt.log, "game halt", [&] { game_->halt(); });
    // A victory asked for just before, whoever asked and with or without an owner, would otherwise show
    // and sound over the closing cover.
    ctx_.victoryAnimHandler().leave();
    // The way out's own click is still heard.
    if (ctx_.hasSoundManager()) ctx_.soundManager().stopAllSoundBut({nextBtnSnd_.id(), backBtnSnd_.id()});
}

std::string GameManager::bundleName(const std::string& name) const {
    return name + rt::kBundleExtension;
}

// Called while the cover goes up. The old game is dropped before the new one is made, and a null
// homeButton keeps the button of the game before.
void GameManager::playGame(int gameIndex, rt::DisplayObjectPtr homeButton) {
    if (!hasOpened()) loadNextButton();
    dropGame();
    if (homeButton) homeButton_ = std::move(homeButton);
    // Set before the game is made, because the kit refers to runningEntry and a game's constructor
    // may already read it.
    ctx_.runningEntry = {gameIndex, ctx_.jsonDatabase().getInstructionSound(gameIndex)};
    chain_.reset();
    enter(Phase::Opening);

    const std::string gameName = ctx_.jsonDatabase().getGameName(gameIndex);
    std::string file;
    if (gameName.find(',') != std::string::npos) {
        // Chains are played from the back: for "A,B,C" the game C is made now and pending keeps A
        // and B, so B comes next and A last.
        chain_ = Chain{.pending = splitNames(gameName)};
        const std::string first = chain_->pending.back();
        chain_->pending.pop_back();
        createClassInstance(first);
        file = bundleName(first);
    } else {
        createClassInstance(gameName);
        file = ctx_.jsonDatabase().getSWFName(gameIndex);
    }
    if (game_) loadGameBundle(kFirstGameFolder, file);

    // Has to follow createClassInstance, which resets gameOwner_ and would take this listener with
    // it. A bundle that arrives earlier does no harm, as trySetHome does nothing while the phase
    // is Opening.
    overListener_ =
        ctx_.rt.stage->addEventListener(Transitions::Transition_Over, gameOwner_, [this] { callSetHome(); });
}

void GameManager::enter(Phase phase) {
    phase_ = phase;
}

// Also true when no game could be made, so that callSetHome still shows the home button then;
// trySetHome checks game_ for itself.
bool GameManager::setUpDue() const {
    return onGameScreen() && !(game_ && game_->isSetUp());
}

const std::vector<std::string>& GameManager::pendingChain() const {
    // A static empty list, so that the returned reference is valid without a chain.
    static const std::vector<std::string> none;
    return chain_ ? chain_->pending : none;
}

// Expects the previous game to be torn down already. The ids are zeroed because their listeners
// went with the reset of gameOwner_.
bool GameManager::createClassInstance(const std::string& name) {
    gameOwner_.reset();
    overListener_ = 0;
    gameOverListener_ = 0;
    rt::guarded(ctx_.rt.log, "game construction",
                [&] { game_ = ctx_.gameRegistry().create(name, GameKit(ctx_)); });
    if (!game_) ctx_.rt.log.write("GameManager: no game for \"" + name + "\"");
    gameOverListener_ = ctx_.rt.stage->addEventListener(GAME_OVER, gameOwner_, [this] { gameOver(); });
    // armHome does nothing while homeTap_ is set, so the stale id must go first or the new game's
    // home button would not react.
    homeTap_ = 0;
    armHome();
    return game_ != nullptr;
}

void GameManager::loadGameBundle(const std::string& folder, const std::string& file) {
    auto path = FilePath::join(ctx_.rt.log, folder, file);
    if (!path) return;
    loader_ = std::make_unique<AssetLoader>(ctx_.rt);
    // Only success is handled. If the load fails, gameClip_ stays null, the game is never set up,
    // and the home button is the way out.
    loader_->load(FilePath::getFilePath(ctx_.rt.files, *path),
                  [this](const rt::BundlePtr& bundle) { bundleArrived(bundle); });
}

void GameManager::bundleArrived(const rt::BundlePtr& bundle) {
    if (phase_ == Phase::Leaving || !game_) return;
    gameClip_ = bundle->root();
    trySetHome();
    // A chain's later game (the screen was put back at the midpoint already): the last one plays alone.
    if (chain_ && chain_->nextAsked && chain_->pending.empty()) chain_.reset();
}

void GameManager::callSetHome() {
    // "Transition_Over" comes at the midpoint and again at the end. Only the first may set the
    // screen up; the second is the game's own signal to start.
    if (overListener_) ctx_.rt.stage->removeEventListener(Transitions::Transition_Over, overListener_);
    overListener_ = 0;
    if (phase_ == Phase::Leaving) return;
    Helper::currentScreen = names::screen::kGameScreen;
    enter(Phase::Standing);
    trySetHome();
    if (setUpDue()) {
        // The bundle (or the next button) is late or missing: the child can still go home.
        placeButtons();
        showHomeWhenCoverGone();
    }
}

// Used only while the game is not set up; from setHome on, the game itself decides when the button
// shows.
void GameManager::showHomeWhenCoverGone() {
    if (!homeButton_) return;
    if (!ctx_.activeTransition) {
        homeButton_->setVisible(true);
        return;
    }
    homeButton_->setVisible(false);
    // This listener stays until gameOwner_ is reset, so it hears later announcements too; the
    // conditions are tested anew each time, and a game set up in the meantime makes it do nothing.
    ctx_.rt.stage->addEventListener(Transitions::Transition_Over, gameOwner_, [this] {
        // The midpoint's announcement comes while the change is still pending.
        if (ctx_.screenChange.pending() || !setUpDue() || !homeButton_) return;
        homeButton_->setVisible(true);
    });
}

// Every condition may be the last to come true, which is why callers need not know what is still
// missing. Calling it too early or too often does nothing.
void GameManager::trySetHome() {
    // The game's own setHome marks it set up, so this hands it over once.
    if (phase_ != Phase::Standing || !setUpDue() || !game_ || !gameClip_ || !nextButton_) return;
    ctx_.generalSounds().switchSound();
    auto& db = ctx_.jsonDatabase();
    const int index = ctx_.runningEntry.index;
    auto& words = wordsFor(index);
    rt::guarded(ctx_.rt.log, "setHome", [&] {
        game_->setHome(gameClip_, homeButton_, nextButton_, db.getAlphabet(index), words,
                       db.getGameType(index));
    });
    // Must come before start(): placeButtons hides the next button and the game's start step shows
    // it, so the other order would leave it hidden.
    placeButtons();
    // Set up after the cover has gone: no "Transition_Over" will start it.
    if (!ctx_.activeTransition && game_) game_->start();
}

void GameManager::placeButtons() {
    auto& stage = *ctx_.rt.stage;
    if (nextButton_) {
        stage.addChild(nextButton_);
        nextButton_->setVisible(false);
    }
    if (homeButton_) {
        stage.addChild(homeButton_);
        Utilities::scalingHeight(homeButton_.get(), 0.12);
        // Both offsets are taken from the height, so the margin does not depend on the screen's
        // width: a height of 1000 gives 30 and 20.
        Utilities::placing(homeButton_.get(), 0.03 * Helper::_height, 0.02 * Helper::_height);
    }
}

// Runs under the closed cover, after the midpoint, so the phase goes straight to Standing and no
// first "Transition_Over" is awaited; the arriving bundle sets the game up. runningEntry is left
// alone: all games of a chain share the entry's index, and with it the words, letter, type and
// progress.
void GameManager::openNextGame() {
    if (!chain_ || chain_->pending.empty()) {
        chain_.reset();
        return;
    }
    const std::string name = chain_->pending.back();
    chain_->pending.pop_back();
    createClassInstance(name);
    // The screen stands again under the cover, even if this game's bundle is late.
    Helper::currentScreen = names::screen::kGameScreen;
    enter(Phase::Standing);
    placeButtons();
    showHomeWhenCoverGone();
    if (!game_) return;
    if (auto folder = FilePath::join(ctx_.rt.log, "Brimwick_Data/GameSWFs/", AppData::CurrentSet))
        loadGameBundle(*folder + "/", bundleName(name));
}

void GameManager::gameOver() {
    // The event is known by its name alone, so finished() confirms that this game sent it. An
    // event turned away here leaves the listener in place.
    if (!game_ || !game_->isSetUp() || !game_->finished() || phase_ == Phase::Leaving ||
        ctx_.screenChange.busy())
        return;
    ctx_.rt.stage->removeEventListener(GAME_OVER, gameOverListener_);
    gameOverListener_ = 0;
    // Written before the transition is asked for, so the progress stands even if the way out is
    // refused.
    writeCurrentPoint();
    enter(Phase::Leaving);
    const bool chain = chain_.has_value();
    // The arrival at the game screen opens the next game only if this is set; a refusal takes it
    // back below.
    if (chain) chain_->nextAsked = true;
    leaveBy(ctx_.jsonDatabase().getTransition(ctx_.runningEntry.index),
            chain ? names::target::kGameScreen : names::target::kSubSelectionScreen, !chain,
            [this, alive = gameOwner_.token()] {
                if (!rt::isAlive(alive)) return;
                if (chain_) chain_->nextAsked = false;
                enter(Phase::Standing);
            });
}

void GameManager::writeCurrentPoint() {
    ProgressRecord::write(ctx_.rt.store, AppData::CurrentSet, ProgressRecord::kCurrentPoint,
                          ctx_.runningEntry.index);
}

void GameManager::leaveBy(const std::string& transition, const std::string& target, bool playNextGame,
                          std::function<void()> refused) {
    auto teardown = [this] { removeAllStuff(); };
    // Serves both as the direct way out and as the fallback of the character transition, so
    // `refused` runs only when the wipe fails too. It holds copies of its values because it may
    // run after leaveBy has returned.
    auto wipe = [this, teardown, target, playNextGame, refused] {
        Transitions::showTransition(ctx_, {.name = Transitions::Transition_1,
                                           .target = target,
                                           .removeParent = teardown,
                                           .gameIndex = ctx_.runningEntry.index,
                                           .playNextGame = playNextGame,
                                           .refused = refused});
    };
    // Without its character transition, missing or broken, the game still leads on through the wipe.
    if (transition.empty())
        wipe();
    else
        Transitions::showTransition(ctx_, {.name = bundleName(transition),
                                           .target = target,
                                           .removeParent = teardown,
                                           .gameIndex = ctx_.runningEntry.index,
                                           .playNextGame = playNextGame,
                                           .refused = wipe});
}

void GameManager::showSelectionScreen() {
    // The guard alone: a way out that failed to load must leave the buttons usable.
    if (!onGameScreen() || ctx_.screenChange.busy()) return;
    backBtnSnd_.play(ctx_.soundManager(), std::string(AppData::OtherSound) + kHomeClick);
    if (homeButton_ && homeTap_) homeButton_->off(rt::PointerType::Tap, homeTap_);
    // Armed again by a refusal, or by createClassInstance when the next game is made.
    homeTap_ = 0;
    enter(Phase::Leaving);
    Transitions::showTransition(ctx_, {.name = Transitions::Transition_1,
                                       .target = names::target::kSubSelectionScreen,
                                       .removeParent =
                                           [this] {
                                               // Going home gives up the rest of the chain; without
                                               // this the next entry chosen would count as part of
                                               // it and playGame would be skipped.
                                               chain_.reset();
                                               removeAllStuff();
                                           },
                                       .refused =
                                           [this, alive = gameOwner_.token()] {
                                               if (!rt::isAlive(alive)) return;
                                               enter(Phase::Standing);
                                               armHome();
                                           }});
}

void GameManager::backToPath() {
    if (onGameScreen()) showSelectionScreen();
}

void GameManager::armHome() {
    // Owned by gameOwner_, unlike the next button's tap, so it has to be armed for every game.
    if (homeButton_ && !homeTap_)
        homeTap_ = homeButton_->on(rt::PointerType::Tap, gameOwner_,
                                   [this](rt::PointerEvent&) { showSelectionScreen(); });
}

// Leaves chain_ alone: after a game over in a chain, the arrival still needs it to open the next
// game. The ways out that end a chain reset it before they call this.
void GameManager::removeAllStuff() {
    nextBtnSnd_.stop();
    backBtnSnd_.stop();
    if (ctx_.hasSoundManager()) ctx_.soundManager().stopBG();
    ctx_.destroySoundManager();
    if (game_) {
        // Moved out first, so game_ is already null while the teardown runs, and dropGame below
        // does not tear the same game down again.
        auto game = std::move(game_);
        rt::guarded(ctx_.rt.log, "game teardown", [&] { game->removeAllStuff(); });
        // The game's clean-up may have made a fresh sound manager.
        ctx_.destroySoundManager();
    }
    dropGame();
    // The buttons only leave the stage; the manager keeps both for the next game.
    Utilities::offParent(nextButton_);
    Utilities::offParent(homeButton_);
    enter(Phase::Idle);
}

// Also serves without a game, when only a loader, a clip or listeners are left. The loader is
// unloaded after the game's teardown, since the game shows parts of that bundle.
void GameManager::dropGame() {
    if (game_) {
        auto game = std::move(game_);
        rt::guarded(ctx_.rt.log, "game teardown", [&] { game->removeAllStuff(); });
    }
    if (loader_) loader_->unloadLoader();
    loader_.reset();
    gameClip_.reset();
    gameOwner_.reset();
    overListener_ = 0;
    gameOverListener_ = 0;
    homeTap_ = 0;
}

// The game keeps a pointer to this list, which holds because a std::map does not move its entries
// when others are added and none is erased here. The database is asked once per set and index, so
// index 3 in two sets gives two lists, and a change a game makes to its list is still there when
// the entry is played again.
std::vector<std::string>& GameManager::wordsFor(int index) {
    auto key = std::make_pair(AppData::CurrentSet, index);
    auto it = wordLists_.find(key);
    if (it == wordLists_.end()) it = wordLists_.emplace(key, ctx_.jsonDatabase().getWords(index)).first;
    return it->second;
}
