#pragma once

#include "tests/games/game_player.h"

namespace gametest {

// Plays the memory cards as a child would: waits until the cards have closed, turns one wrong pair
// first, then each rhyming pair, until "GameOver".
extern const Player kMemoryCardsPlayer;

// Plays the word connect: for each word, waits until the tiles take presses, in the first word draws
// one path too short and lifts, then draws the word tile by tile, until "GameOver".
extern const Player kWordConnectPlayer;

// Plays the word search: draws one line from a cell to nowhere first, then each word from its recorded
// start cell to its end cell, in list order, until "GameOver".
extern const Player kWordSearchPlayer;

}  // namespace gametest
