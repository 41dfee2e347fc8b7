#pragma once

// The ways to the app's screens, as a transition's midpoint takes them. Set once for the context; the
// screens' own unless a test sets another first.
class ScreenRouter {
  public:
    virtual ~ScreenRouter() = default;

    virtual void showHome() = 0;
    virtual void showSelection() = 0;
    // The path of the current set; after a finished game with `playNextGame`, it walks on to the next
    // entry and plays it.
    virtual void showPath(bool playNextGame) = 0;
};
