#include <gtest/gtest.h>

#include "app/games/puzzles/register.h"
#include "tests/games/family_demo.h"

namespace gametest {
namespace {

// Every puzzle entry of the demo path data, as the game manager runs it: from its star to "GameOver",
// the progress written, and the path moving on with the game torn down.
TEST(PuzzlesDemo, EveryPuzzleEntryPlaysFromItsStarToThePathMovingOn) {
    playEveryEntry(
        {.bundle = "Set_1/wordSearch.bwb",
         .games = puzzlesGameNames(),
         .open = DemoOpen::FromItsStar,
         .quietLog = {"Uncaught", "Sound Not Found", "Word search", "Word connect", "Memory game"}});
}

}  // namespace
}  // namespace gametest
