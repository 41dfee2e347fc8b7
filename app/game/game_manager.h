#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/core/asset_loader.h"
#include "app/game/base_game.h"
#include "app/sound/kept_sound.h"
#include "runtime/core/owner.h"
#include "runtime/display/clip.h"

class AppContext;

// Runs the game of one path entry: makes it by name, loads its bundle, hands it the bundle, the home
// and next buttons and the entry's data at the first "Transition_Over", reacts to its "GameOver"
// (progress, then back to the path or on to the chain's next game) and tears it down when it is left.
// One per context, made when the first game opens; the next button lives as long.
class GameManager {
  public:
    static constexpr const char* GAME_OVER = BaseGame::GAME_OVER;
    static constexpr const char* kNextButtonBundle = "Brimwick_Data/GameSWFs/NextButton";
    static constexpr const char* kFirstGameFolder = "Brimwick_Data/GameSWFs/Set_1/";
    static constexpr const char* kNextClick = "Pop Click 2.mp3";
    static constexpr const char* kHomeClick = "Catch click-full.mp3";

    explicit GameManager(AppContext& ctx);
    ~GameManager();
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    // The entry being played, within AppData::CurrentSet; the kit and the games read
    // AppContext::runningEntry.
    int m_gameIndex = 0;

    // At the start of a game-opening transition: a given home button replaces the kept one.
    void playGame(int gameIndex, rt::DisplayObjectPtr homeButton);
    // At the midpoint of a chain's game-to-game transition: the chain's next game.
    void openNextGame();
    // The set-up of a transition away from the game: it stops and its sounds end.
    void leaveGame();
    // The home button and the back key on the game screen: back to the path screen, no progress.
    void showSelectionScreen();
    // The teardown of every transition that leaves a game.
    void removeAllStuff();

    bool multipleGames() const { return multiple_; }
    bool openNextGameAsked() const { return openNext_; }
    BaseGame* currentGame() const { return game_.get(); }
    const rt::DisplayObjectPtr& nextButton() const { return nextButton_; }
    const rt::DisplayObjectPtr& homeButton() const { return homeButton_; }
    // The game screen stands (set up at the first "Transition_Over") and has not been torn down.
    bool onGameScreen() const { return screenUp_; }
    // The chain's names not yet played, the next one last.
    const std::vector<std::string>& pendingChain() const { return gameNames_; }

  private:
    enum class Route { Single, Chain };

    void loadNextButton();
    void armNext();
    void disarmNext();
    void armHome();
    void nextTapped();
    bool createClassInstance(const std::string& name);
    void loadGameBundle(const std::string& folder, const std::string& file);
    void bundleArrived(const rt::BundlePtr& bundle);
    void routeGameOver(Route route);
    void callSetHome();
    void placeButtons();
    void showHomeWhenCoverGone();
    void trySetHome();
    void gameOver();
    void writeCurrentPoint();
    // Through the named character transition, or the wipe when that is missing or broken; `refused` when
    // neither happens.
    void leaveBy(const std::string& transition, const std::string& target, bool playNextGame,
                 std::function<void()> refused);
    // The game's voices and effects, when a way out of the game screen is asked for.
    void dropGame();
    std::vector<std::string>& wordsFor(int index);
    std::string bundleName(const std::string& name) const;

    AppContext& ctx_;
    rt::Owner owner_;      // for the app's life: the next button's load and tap
    rt::Owner gameOwner_;  // one game: its load, "Transition_Over", "GameOver", the home button's tap
    std::unique_ptr<BaseGame> game_;
    rt::ClipPtr gameClip_;
    std::unique_ptr<AssetLoader> loader_;
    std::unique_ptr<AssetLoader> nextLoader_;
    rt::DisplayObjectPtr nextButton_;
    rt::DisplayObjectPtr homeButton_;
    std::vector<std::string> gameNames_;
    std::map<std::pair<std::string, int>, std::vector<std::string>> wordLists_;
    KeptSound nextBtnSnd_, backBtnSnd_;
    Route route_ = Route::Single;
    rt::ListenerId nextTap_ = 0;
    rt::ListenerId overListener_ = 0;
    rt::ListenerId homeTap_ = 0;
    bool multiple_ = false;
    bool openNext_ = false;
    bool screenUp_ = false;
    bool awaitingSetHome_ = false;
    bool leaving_ = false;
    bool gameOverTaken_ = false;
};
