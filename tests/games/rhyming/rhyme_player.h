#pragma once

#include "tests/games/game_player.h"

namespace gametest {

// Plays a rhyming game: waits until the targets take taps, taps a wrong word as often as asked in the
// first round, then every word that rhymes with the prompt, round after round, until "GameOver". It
// sees the targets as a child does: the visible p0, p1, ... once they take taps, each showing its word.
extern const Player kRhymePlayer;

}  // namespace gametest
