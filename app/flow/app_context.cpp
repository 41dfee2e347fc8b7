/*
 * Builds the app's services, kit handlers and screens on first request and takes them down in a
 * fixed order. Nearly every accessor follows one pattern: it makes its object when the pointer is
 * empty and returns the same one until that pointer is reset. The constructor makes only the game
 * manager at once, then fills the hooks, screen ways and back-key rows through which the other
 * parts reach each other. Code that must not create a service by asking for it tests the pointer
 * instead of calling the accessor.
 */
#include "app/core/app_context.h"

#include "app/core/app_data.h"
#include "app/core/helper.h"
#include "app/core/utilities.h"
#include "app/data/json_database.h"
#include "app/flow/introvideo_handler.h"
#include "app/game/game_manager.h"
#include "app/game/game_registry.h"
#include "app/games/built_games.h"
#include "app/kit/hand_tutorial.h"
#include "app/kit/instruction_handler.h"
#include "app/kit/kit_symbols.h"
#include "app/kit/star_anim_handler.h"
#include "app/kit/victory_anim_handler.h"
#include "app/parent/parent_area.h"
#include "app/screens/homescreen.h"
#include "app/screens/screen_routes.h"
#include "app/screens/selection_screen.h"
#include "app/screens/sub_selection_screen.h"
#include "app/screens/transitions.h"
#include "app/sound/general_sounds.h"
#include "app/sound/sound_manager.h"

AppContext::AppContext(rt::Runtime& runtime) : rt(runtime) {
    Helper::reset();
    AppData::reset();
    Utilities::reset();
    KitSymbols::ensure(rt.symbols);
    // Every transition start tears the whole kit down: nothing of a game left can show or call back.
    hooks.removeInstructionStuff = [this] {
        // The pointers are tested directly, because instructionHandler() and the other accessors
        // would build a handler just to clear it.
        if (instruction_) instruction_->removeAllStuff();
        if (victory_) victory_->removeAllStuff();
        if (stars_) stars_->removeAllStuff();
        if (hand_) hand_->removeAllStuff();
    };
    // The narrower hook: victory, stars and hand stay as they are.
    hooks.removeInstruction = [this] {
        if (instruction_) instruction_->removeAllStuff();
    };
    // False while no victory handler exists. BackKeyHandler::handle() asks this and ignores the
    // key while it is true.
    hooks.victoryShowing = [this] { return victory_ && victory_->showing(); };
    gameManager_ = std::make_unique<GameManager>(*this);
    // Borrowed from gameManager_, which remains the owner.
    session_ = gameManager_.get();
    addScreenWays(*this);
    GameManager::addWays(*this);
    addScreenBackRows(*this);
    GameManager::addBackRow(*this);
    setParentCorner(*this);
    addParentBackRows(*this);
}

AppContext::~AppContext() {
    // Screens and games hold sounds, listeners and buttons; they go before the services they use.
    parent_.reset();
    // A BaseGame destroyed here runs its teardown, which calls the kit hook, stops the background
    // sound and clears the general sounds, so all of those are reset further down.
    gameManager_.reset();
    subSelection_.reset();
    selection_.reset();
    home_.reset();
    // The transition and the intro use the sound manager; they go first.
    activeTransition.reset();
    hand_.reset();
    stars_.reset();
    victory_.reset();
    instruction_.reset();
    intro_.reset();
    sound_.reset();
    general_.reset();
    json_.reset();
    Utilities::reset();
}

SoundManager& AppContext::soundManager() {
    if (!sound_) sound_ = std::make_unique<SoundManager>(rt, appMusic);
    return *sound_;
}

// References taken from soundManager() earlier are invalid after this; the next call to
// soundManager() builds a new manager. Without a manager nothing happens.
void AppContext::destroySoundManager() {
    if (!sound_) return;
    // Moved out first, so a callback run meanwhile that asks for the manager gets a fresh one.
    auto old = std::move(sound_);
    old->destroy();
}

GeneralSounds& AppContext::generalSounds() {
    if (!general_) {
        // A lookup is passed rather than a reference, since destroySoundManager() can replace the
        // manager while the general sounds live on.
        auto current = [this]() -> SoundManager& { return soundManager(); };
        general_ = std::make_unique<GeneralSounds>(rt.random, current);
    }
    return *general_;
}

JsonDatabase& AppContext::jsonDatabase() {
    if (!json_) json_ = std::make_unique<JsonDatabase>(rt);
    return *json_;
}

IntrovideoHandler& AppContext::introvideoHandler() {
    if (!intro_) intro_ = std::make_unique<IntrovideoHandler>(*this);
    return *intro_;
}

InstructionHandler& AppContext::instructionHandler() {
    if (!instruction_) instruction_ = std::make_unique<InstructionHandler>(*this);
    return *instruction_;
}

VictoryAnimHandler& AppContext::victoryAnimHandler() {
    if (!victory_) victory_ = std::make_unique<VictoryAnimHandler>(*this);
    return *victory_;
}

StarAnimHandler& AppContext::starAnimHandler() {
    if (!stars_) stars_ = std::make_unique<StarAnimHandler>(rt);
    return *stars_;
}

HandTutorial& AppContext::handTutorial() {
    if (!hand_) hand_ = std::make_unique<HandTutorial>(rt);
    return *hand_;
}

GameRegistry& AppContext::gameRegistry() {
    if (!registry_) {
        // The built games are registered only in this branch, so each registry is filled once,
        // before its first caller sees it.
        registry_ = std::make_unique<GameRegistry>(&rt.log);
        registerBuiltGames(*registry_);
    }
    return *registry_;
}

Homescreen& AppContext::homescreen() {
    if (!home_) home_ = std::make_unique<Homescreen>(*this);
    return *home_;
}

SelectionScreen& AppContext::selectionScreen() {
    if (!selection_) selection_ = std::make_unique<SelectionScreen>(*this);
    return *selection_;
}

SubSelectionScreen& AppContext::subSelectionScreen() {
    if (!subSelection_) subSelection_ = std::make_unique<SubSelectionScreen>(*this);
    return *subSelection_;
}

ParentArea& AppContext::parentArea() {
    if (!parent_) parent_ = std::make_unique<ParentArea>(*this);
    return *parent_;
}
