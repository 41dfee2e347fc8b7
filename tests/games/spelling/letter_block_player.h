#pragma once

#include "tests/games/game_player.h"

namespace gametest {

// Plays a letter-block spelling game: waits until the character has walked in, drags a piece with a
// wrong letter onto the next block as often as asked in the first pass, then the word's letters one by
// one from the left, pass after pass, until "GameOver". It finds the pieces as a child sees them: the
// visible pieces and the letters on them.
extern const Player kLetterBlockPlayer;

}  // namespace gametest
