#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "runtime/display/display_object.h"

// What a screen change brings to the screen it leads to.
struct ScreenArrival {
    int gameIndex = 0;                  // towards a game: the entry to play
    rt::DisplayObjectPtr backButton{};  // towards a game: its home button
    bool playNextGame = false;          // towards the path screen: walk on to the next star
};

// The ways to the app's screens, keyed by the transition target (names::target), and the ways out of
// them, keyed by the current-screen name (names::screen). Each area adds its own screens' ways once, as
// the app is built; a later way for the same name replaces the earlier one, so a test may set another.
// A transition takes them without knowing the screens; a name without a way does nothing.
class ScreenRouter {
  public:
    struct Way {
        // The cover has just gone up towards the screen.
        std::function<void(const ScreenArrival&)> coverUp{};
        // Under the closed cover: the screen comes.
        std::function<void(const ScreenArrival&)> arrive{};
    };

    void add(const std::string& target, Way way) { ways_[target] = std::move(way); }
    // The cover goes up over the screen being left.
    void addLeaving(const std::string& screen, std::function<void()> leave) {
        leaving_[screen] = std::move(leave);
    }
    // Null without a way.
    const Way* way(const std::string& target) const {
        auto way = ways_.find(target);
        return way != ways_.end() ? &way->second : nullptr;
    }

    void coverUp(const std::string& target, const ScreenArrival& arrival) const {
        if (const auto* w = way(target); w && w->coverUp) w->coverUp(arrival);
    }
    void arrive(const std::string& target, const ScreenArrival& arrival = {}) const {
        if (const auto* w = way(target); w && w->arrive) w->arrive(arrival);
    }
    void leave(const std::string& screen) const {
        auto leave = leaving_.find(screen);
        if (leave != leaving_.end() && leave->second) leave->second();
    }

  private:
    std::map<std::string, Way> ways_;
    std::map<std::string, std::function<void()>> leaving_;
};
