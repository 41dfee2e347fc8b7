#pragma once

#include "tests/games/game_player.h"

namespace gametest {

// Plays the bear's climb with the correct-spelling player: once the bear has landed and the level stands
// still, a wrong platform as often as asked in the first level, then the one that reads as the spoken
// word, level after level, until "GameOver".
extern const Player kBearJumpPlayer;

}  // namespace gametest
