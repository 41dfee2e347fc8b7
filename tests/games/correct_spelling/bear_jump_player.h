#pragma once

#include "tests/games/game_player.h"

namespace gametest {

// Plays the bear's climb as a child would: waits until the level stands still and its platforms take
// taps, taps a wrong spelling as often as asked in the first level, then the platform that reads as
// the spoken word, level after level, until "GameOver".
struct BearJumpPlayer {
    static bool accepts(const BaseGame& game);
    static PlayReport play(TestApp& app, BaseGame& game, const PlayOptions& options);
};

}  // namespace gametest
