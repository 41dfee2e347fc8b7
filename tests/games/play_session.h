#pragma once

#include <functional>
#include <string>

#include "runtime/core/owner.h"
#include "tests/games/game_player.h"

namespace gametest::play {

// What every player plays a game with: the time the game may take, the end watched for ("GameOver",
// the manager letting the game go, or its teardown), and waits that stop at that end. Once it has sent
// "GameOver" the manager may drop the game: a player does not touch it after gone() holds.
class Session {
  public:
    Session(TestApp& app, const BaseGame& game, const PlayOptions& options);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool gone() const;
    // The game has started and shows no victory: a child looks for what to do.
    bool calm() const;
    // Frames until the game has gone or `done` holds; false once the game's time is up.
    bool wait(const std::function<bool()>& done);
    // The same; the report says `stuck` when the time is up.
    bool wait(PlayReport& report, const std::function<bool()>& done, const std::string& stuck);
    // The next turn of the child: true once `ready` holds. False when the report is final: the game has
    // gone (finish()), or the time is up (the report says `stuck`).
    bool turn(PlayReport& report, const std::function<bool()>& ready, const std::string& stuck);
    // With nothing more to do: the report once the game has gone, or saying so when the time is up.
    PlayReport waitForEnd(PlayReport report);
    // The report once gone(): the game over, or why it was left before its end.
    PlayReport finish(PlayReport report) const;

    TestApp& app;

  private:
    const double deadline_;
    const BaseGame& game_;
    bool over_ = false;
    bool managed_ = false;
    rt::Owner owner_;
};

// The player of the games of class `Game`: `turns` plays one, handed it as a `Game` with a session on it.
template <typename Game, PlayReport (*turns)(Session&, Game&, const PlayOptions&)>
constexpr Player playerOf() {
    return {[](const BaseGame& game) { return dynamic_cast<const Game*>(&game) != nullptr; },
            [](TestApp& app, BaseGame& game, const PlayOptions& options) {
                Session s(app, game, options);
                return turns(s, dynamic_cast<Game&>(game), options);
            }};
}

}  // namespace gametest::play
