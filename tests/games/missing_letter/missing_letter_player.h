#pragma once

#include "tests/games/game_player.h"

namespace gametest {

// Plays a missing-letter drag game: waits until the round takes input, drags a wrong letter onto the
// gap as often as asked in the first round, then the target onto the gap, round after round, until
// "GameOver". It finds the letters as a child sees them: the visible choice clips objN, whose `txt`
// shows a letter, and the visible slot TargetobjN that shows nothing.
extern const Player kMissingLetterPlayer;

}  // namespace gametest
