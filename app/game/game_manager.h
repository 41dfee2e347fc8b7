#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/core/asset_loader.h"
#include "app/core/game_session.h"
#include "app/game/base_game.h"
#include "app/sound/kept_sound.h"
#include "runtime/core/owner.h"
#include "runtime/display/clip.h"

class AppContext;

// Runs the game of one path entry: makes it by name, loads its bundle, hands it the bundle, the home
// and next buttons and the entry's data at the first "Transition_Over", reacts to its "GameOver"
// (progress, then back to the path or on to the chain's next game) and tears it down when it is left.
// One per context, made with it; the next button loads with the first game and lives as long.
class GameManager : public GameSession {
  public:
    static constexpr const char* GAME_OVER = BaseGame::GAME_OVER;
    static constexpr const char* kNextButtonBundle = "Brimwick_Data/GameSWFs/NextButton";
    static constexpr const char* kFirstGameFolder = "Brimwick_Data/GameSWFs/Set_1/";
    static constexpr const char* kNextClick = "Pop Click 2.mp3";
    static constexpr const char* kHomeClick = "Catch click-full.mp3";

    // The game screen's back-key row: back to the path through the session, once one has opened.
    static void addBackRow(AppContext& ctx);
    // The ways into, on in and out of the game screen, through the session, for the context's router.
    static void addWays(AppContext& ctx);

    explicit GameManager(AppContext& ctx);
    ~GameManager() override;
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    void playGame(int gameIndex, rt::DisplayObjectPtr homeButton) override;
    void openNextGame() override;
    void leaveGame() override;
    void backToPath() override;
    // The home button and the back key on the game screen: back to the path screen, no progress.
    void showSelectionScreen();
    // The teardown of every transition that leaves a game.
    void removeAllStuff();

    // A chain of games is in progress, until the way out of it takes the game down.
    bool multipleGames() const override { return chain_.has_value(); }
    bool openNextGameAsked() const override { return chain_ && chain_->nextAsked; }
    BaseGame* currentGame() const { return game_.get(); }
    // A game has been opened since the app began (the next button loads with the first).
    bool hasOpened() const { return nextLoader_ != nullptr; }
    const rt::DisplayObjectPtr& nextButton() const { return nextButton_; }
    const rt::DisplayObjectPtr& homeButton() const { return homeButton_; }
    // The game screen stands (set up at the first "Transition_Over") and has not been torn down.
    bool onGameScreen() const { return phase_ == Phase::Standing || phase_ == Phase::Leaving; }
    // The chain's names not yet played, the next one last.
    const std::vector<std::string>& pendingChain() const;

  private:
    enum class Phase {
        Idle,      // no game: none yet, or the last one torn down
        Opening,   // made and loading under the cover that opens it
        Standing,  // the game screen is set up (its game perhaps still waiting for its bundle)
        Leaving,   // a way out has begun; a refused one stands again
    };
    struct Chain {
        std::vector<std::string> pending;  // the next one last
        bool nextAsked = false;            // a game over asked for the next one
    };

    // The one writer of the phase.
    void enter(Phase phase);
    // The game stands and has not been handed its bundle yet (a game that could not be made never is).
    bool setUpDue() const;

    void loadNextButton();
    void armNext();
    void disarmNext();
    void armHome();
    void nextTapped();
    bool createClassInstance(const std::string& name);
    void loadGameBundle(const std::string& folder, const std::string& file);
    void bundleArrived(const rt::BundlePtr& bundle);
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
    Phase phase_ = Phase::Idle;
    std::optional<Chain> chain_;
    std::map<std::pair<std::string, int>, std::vector<std::string>> wordLists_;
    KeptSound nextBtnSnd_, backBtnSnd_;
    rt::ListenerId nextTap_ = 0;
    rt::ListenerId overListener_ = 0;
    // One game over is taken per game: the listener goes when it is.
    rt::ListenerId gameOverListener_ = 0;
    rt::ListenerId homeTap_ = 0;
};
