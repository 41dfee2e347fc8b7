#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "tests/games/game_player.h"

namespace gametest {

// Plays a correct-spelling game as a child would: waits until the choices take taps, taps a wrong
// spelling as often as asked in the first round, then the one that reads as the spoken word, round
// after round, until "GameOver". It reads the choices as a child sees them: the visible boxes, bubbles
// or flags and the text each shows.
extern const Player kCorrectSpellingPlayer;

// What a correct-spelling game shows a child: whether its choices take taps, the choices with the text
// each shows, and how many rounds are answered.
struct SpellingChoices {
    std::function<bool()> takesTaps;
    std::function<std::vector<rt::DisplayObjectPtr>()> choices;
    std::function<std::string(const rt::DisplayObjectPtr&)> text;
    std::function<std::size_t()> answered;
};
// The child's play of CorrectSpellingPlayer on any game that shows its choices so.
PlayReport playSpellingChoices(TestApp& app, BaseGame& game, const SpellingChoices& seen,
                               const PlayOptions& options);

}  // namespace gametest
