#pragma once

#include "tests/games/game_player.h"

namespace gametest {

// Plays the sight-word games as a child sees them. The sorting games: drags the item that shows the
// word onto the target labelled with it (in the first round a wrong drop first); whack-a-mole: taps a
// bear that has come up showing the word (first a bear showing a decoy, once), until "GameOver".
extern const Player kSightWordsPlayer;

}  // namespace gametest
