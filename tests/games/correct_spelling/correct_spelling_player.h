#pragma once

#include "tests/games/game_player.h"

namespace gametest {

// Plays a correct-spelling game as a child would: waits until the choices take taps, taps a wrong
// spelling as often as asked in the first round, then the one that reads as the spoken word, round
// after round, until "GameOver". It reads the choices as a child sees them: the visible boxes, bubbles
// or flags and the text each shows.
struct CorrectSpellingPlayer {
    static bool accepts(const BaseGame& game);
    static PlayReport play(TestApp& app, BaseGame& game, const PlayOptions& options);
};

}  // namespace gametest
