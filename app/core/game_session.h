#pragma once

#include "runtime/display/display_object.h"

// The game of one path entry, from its opening transition to the teardown of the one that leaves it.
// The game manager is the app's own; a test may set another first.
class GameSession {
  public:
    virtual ~GameSession() = default;

    // At the start of a game-opening transition: a given home button replaces the kept one.
    virtual void playGame(int entryIndex, rt::DisplayObjectPtr homeButton) = 0;
    // A chain of games is in progress.
    virtual bool multipleGames() const = 0;
    // The game that just ended asked for the chain's next one.
    virtual bool openNextGameAsked() const = 0;
    // At the midpoint of a chain's game-to-game transition.
    virtual void openNextGame() = 0;
    // A transition leaving the game screen has begun: the game stops and its sounds end.
    virtual void leaveGame() = 0;
    // The back key on the game screen: back to the path, no progress; nothing while no game stands.
    virtual void backToPath() = 0;
};
