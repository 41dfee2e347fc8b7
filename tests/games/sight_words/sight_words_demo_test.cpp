#include <gtest/gtest.h>

#include "app/games/sight_words/register.h"
#include "tests/games/family_demo.h"

namespace gametest {
namespace {

// Every entry of the demo path data that names one of these games, on its own bundle and voices,
// from its path entry through the game manager to the path moving on.
TEST(SightWordsDemo, EveryEntryOfTheseGamesPlaysToGameOverWithItsVoices) {
    playEveryEntry({.bundle = "Set_1/Sightwords_WhackaMole.bwb",
                    .games = sightWordsGameNames(),
                    .open = DemoOpen::FromItsStar,
                    .rounds = threeRounds,
                    .quietLog = {" game: ", "Sound Not Found", "Uncaught"}});
}

}  // namespace
}  // namespace gametest
