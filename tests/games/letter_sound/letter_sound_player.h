#pragma once

#include "tests/games/game_player.h"

namespace gametest {

// Plays the crate, fishing and vowel-team games: waits until the round takes a tap, gives the wrong
// answers asked for in the first round, then the right one, round after round, until "GameOver". The
// fishing game is played by dragging the hook onto the fish in odd rounds and by tapping the fish in
// even ones, so both ways of catching are used.
extern const Player kLetterSoundPlayer;

}  // namespace gametest
