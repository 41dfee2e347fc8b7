#pragma once

#include "tests/games/game_player.h"

namespace gametest {

// Plays the plane and the jumping fox as CorrectSpellingPlayer plays the other correct-spelling games:
// the visible bubbles or boxes, the text each shows, one wrong tap in the first round if asked.
extern const Player kPlaneAndFoxJumpPlayer;

}  // namespace gametest
