#pragma once

#include <functional>
#include <map>
#include <string>

#include "app/core/app_hooks.h"

class AppContext;

// The device back key, routed through one table keyed by the current-screen name (names::screen).
class BackKeyHandler {
  public:
    using Action = std::function<void()>;

    explicit BackKeyHandler(AppContext& ctx);

    void handle();
    // One line per screen. A row calling a hook reads it at the press, so hooks set later count; a later
    // row for the same name replaces the earlier one.
    void addRow(const std::string& screen, Action action);
    void addRow(const std::string& screen, std::function<void()> AppHooks::*hook);
    // A screen on which the back key deliberately does nothing.
    void addIgnored(const std::string& screen);
    bool hasRow(const std::string& screen) const { return rows_.count(screen) != 0; }
    // Presses on the home screen since launch; the second quits.
    int exitCount() const { return exitCount_; }

  private:
    AppContext& ctx_;
    std::map<std::string, Action> rows_;  // an empty action: deliberately nothing
    int exitCount_ = 0;
};
