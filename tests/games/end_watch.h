#pragma once

#include "runtime/core/owner.h"
#include "tests/games/game_player.h"

namespace gametest::play {

// What a player watches for the end of the game it drives: "GameOver", the manager letting the game
// go, or its teardown. Once it has sent "GameOver" the manager may drop the game: a player does not
// touch it after gone() holds.
class EndWatch {
  public:
    EndWatch(TestApp& app, const BaseGame& game);
    EndWatch(const EndWatch&) = delete;
    EndWatch& operator=(const EndWatch&) = delete;

    bool over() const { return over_; }
    bool gone() const;
    // The report once gone(): the game over, or why it was left before its end.
    PlayReport finish(PlayReport report) const;

  private:
    TestApp& app_;
    const BaseGame& game_;
    bool over_ = false;
    bool managed_ = false;
    rt::Owner owner_;
};

}  // namespace gametest::play
