#pragma once

#include <functional>
#include <string>

class AppContext;

// The device back key, routed by the current-screen name.
class BackKeyHandler {
  public:
    explicit BackKeyHandler(AppContext& ctx) : ctx_(ctx) {}

    void handle();
    // Presses on the home screen since launch; the second quits.
    int exitCount() const { return exitCount_; }

  private:
    // The action for a current-screen name; empty for none.
    std::function<void()> actionFor(const std::string& screen);

    AppContext& ctx_;
    int exitCount_ = 0;
};
