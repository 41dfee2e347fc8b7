#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/games/demo_entries.h"

namespace gametest {

// How the demo test opens an entry's game.
enum class DemoOpen {
    // Made by the registry and set up on the entry's bundle as the manager would.
    OnItsBundle,
    // The entry's star pressed, and the game manager left to run the game: when it is over, the set's
    // point is stored, the path data's words are as they were and the manager lets the game go.
    FromItsStar,
};

// What one family's demo test asks of every entry of the demo path data that names one of its games,
// each game opened on its own bundle and voices and played to "GameOver" with one wrong answer.
struct FamilyDemo {
    std::string bundle;  // under GameSWFs/; without it the test skips
    std::set<std::string> games;
    DemoChains chains = DemoChains::Whole;
    DemoOpen open = DemoOpen::OnItsBundle;
    // Games the registry cannot make yet are passed over instead of failing.
    bool passOverUnbuilt = false;
    // The rounds an entry plays; not counted when empty.
    std::function<int(const DemoEntry&, const DemoApp&)> rounds = nullptr;
    // Log fragments that none of the entries may write.
    std::vector<const char*> quietLog = {};
    // Whether every game must have been played (otherwise at least one).
    bool everyGame = true;
    // The different bundles the entries must have used, at the least.
    std::size_t minBundles = 0;
};

int threeRounds(const DemoEntry&, const DemoApp&);
int roundPerWord(const DemoEntry&, const DemoApp&);

// The body of "EveryEntryOfTheseGamesPlaysToGameOverWithItsVoices".
void playEveryEntry(const FamilyDemo& family);

// The entry as the game manager runs it: its star pressed, three rounds to "GameOver", the set's point
// stored, and the game let go by the transition that leaves it, with nothing logged that has `quietLog`
// or "Uncaught". With `nextShown`, the manager shows its next button over the game.
void playUnderManager(DemoApp& d, const std::string& set, int index, const char* quietLog,
                      bool nextShown = true);

}  // namespace gametest
