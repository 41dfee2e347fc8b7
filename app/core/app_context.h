#pragma once

#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "app/core/app_hooks.h"
#include "app/core/back_key_rows.h"
#include "app/core/game_session.h"
#include "app/core/more_apps_bar.h"
#include "app/core/parent_corner.h"
#include "app/core/running_entry.h"
#include "app/core/screen_change_guard.h"
#include "app/core/screen_router.h"
#include "runtime/engine/runtime.h"

class SoundManager;
class GeneralSounds;
class JsonDatabase;
class IntrovideoHandler;
class Transitions;
class GameRegistry;
class GameManager;
class Homescreen;
class SelectionScreen;
class SubSelectionScreen;
class InstructionHandler;
class VictoryAnimHandler;
class StarAnimHandler;
class HandTutorial;
class ParentArea;

// Every singleton of the app, for one runtime: the game manager and the ways between the screens are
// set up as the context is made, the rest is made on first use. Making a context resets the
// class-level state (Helper, AppData, named scroll areas), so each test starts fresh. The singletons are
// made in app/flow/app_context.cpp, with the app's root, so that core/ includes nothing above it.
class AppContext {
  public:
    explicit AppContext(rt::Runtime& runtime);
    ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    rt::Runtime& rt;
    AppHooks hooks;
    // The settings pop-up and the rating prompt, set as the context is made; the more-apps update and
    // bar, set by the launch. Without one nothing opens; a test may set others before use.
    std::unique_ptr<ParentCorner> parentCorner;
    std::unique_ptr<MoreAppsBar> moreAppsBar;
    // Filled by each area with its own screens' rows when the context is made.
    BackKeyRows backKeyRows;

    // The ways between the screens and into a game, each area's own, added when the context is made.
    ScreenRouter screenRouter;
    // The game manager, set when the context is made; a test may set another before use.
    GameSession& gameSession() { return *session_; }
    void setGameSession(GameSession& session) { session_ = &session; }

    SoundManager& soundManager();
    // Stops its one-shot sounds and its background track and drops it; the next call makes a fresh one.
    void destroySoundManager();
    bool hasSoundManager() const { return sound_ != nullptr; }

    GeneralSounds& generalSounds();
    JsonDatabase& jsonDatabase();
    bool hasJsonDatabase() const { return json_ != nullptr; }
    IntrovideoHandler& introvideoHandler();

    // The screens and the game manager; the registry holds every built game.
    GameRegistry& gameRegistry();
    GameManager& gameManager() { return *gameManager_; }
    Homescreen& homescreen();
    SelectionScreen& selectionScreen();
    SubSelectionScreen& subSelectionScreen();

    // The game kit.
    InstructionHandler& instructionHandler();
    VictoryAnimHandler& victoryAnimHandler();
    StarAnimHandler& starAnimHandler();
    HandTutorial& handTutorial();

    // The settings pop-up, the parental gate, the rating prompt and the rate pop-up.
    ParentArea& parentArea();
    bool hasParentArea() const { return parent_ != nullptr; }

    // The record "appMusic", shared by every sound manager of the run; nullopt until opened.
    std::optional<nlohmann::json> appMusic;

    ScreenChangeGuard screenChange;
    // Set by the game manager when a game opens.
    RunningEntry runningEntry;
    std::shared_ptr<Transitions> activeTransition;

  private:
    GameSession* session_ = nullptr;
    std::unique_ptr<SoundManager> sound_;
    std::unique_ptr<GeneralSounds> general_;
    std::unique_ptr<JsonDatabase> json_;
    std::unique_ptr<IntrovideoHandler> intro_;
    std::unique_ptr<GameRegistry> registry_;
    std::unique_ptr<GameManager> gameManager_;
    std::unique_ptr<Homescreen> home_;
    std::unique_ptr<SelectionScreen> selection_;
    std::unique_ptr<SubSelectionScreen> subSelection_;
    std::unique_ptr<InstructionHandler> instruction_;
    std::unique_ptr<VictoryAnimHandler> victory_;
    std::unique_ptr<StarAnimHandler> stars_;
    std::unique_ptr<HandTutorial> hand_;
    std::unique_ptr<ParentArea> parent_;
};
