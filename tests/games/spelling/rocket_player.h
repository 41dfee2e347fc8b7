#pragma once

#include "tests/games/game_player.h"

namespace gametest {

// Plays the rocket game by touch, as a child steers it: waits until the rocket has slid in, holds a
// finger on a star of a wrong letter until the rocket touches it (as often as asked, in the first word),
// then on the star of each next letter until the rocket has collected it, word after word, until
// "GameOver". It reads the stars as a child sees them: the letters on the visible stars.
extern const Player kRocketPlayer;

}  // namespace gametest
