#pragma once

// The one guard on screen changes, held by the context. Buttons and the back key that would start a
// change do nothing while it is busy.
class ScreenChangeGuard {
  public:
    // Asked for: from the request until the change ends or turns out impossible.
    bool pending() const { return pending_; }
    // Under way: from the moment the cover goes up until it is gone. The path screen also holds it while
    // its character walks to a star, and after a game until the walk on to the next one is over.
    bool running() const { return running_; }
    bool busy() const { return pending_ || running_; }

    void ask() { pending_ = true; }
    void settle() { pending_ = false; }
    void hold() { running_ = true; }
    void release() { running_ = false; }

  private:
    bool pending_ = false;
    bool running_ = false;
};
