#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/games/family_fixture.h"

namespace gametest {

// A headless app on the demo data, with one puzzle game opened on its demo bundle as the manager would:
// setHome, then "Transition_Over" to start it. Tests skip when the demo data was not built.
struct PuzzleFixture : FamilyFixture {
    PuzzleFixture() : FamilyFixture(FamilyInstall::Demo) {}

    // The bundle GameSWFs/Set_1/<bundle>.bwb; the entry `index` of `set` gives the instruction voice (no
    // set: the game's first entry in the path data).
    BaseGame& open(const std::string& gameName, const std::string& bundle, std::vector<std::string> words,
                   bool start = true, const std::string& set = {}, int index = 0);
    template <typename G>
    G& openAs(const std::string& gameName, const std::string& bundle, std::vector<std::string> words,
              bool start = true) {
        return dynamic_cast<G&>(open(gameName, bundle, std::move(words), start));
    }
    static bool demoBuilt();

    // Sounds started so far whose path holds `fragment`.
    int started(const std::string& fragment) const;
    int victories() const { return started("Success star pop screen"); }
    // After the game has gone: nothing of it runs, plays or listens any more.
    void expectNothingLeft();

    // Runs on the bundle's root before setHome, to take out a child, say.
    std::function<void(rt::Clip& root)> editBundle;
};

}  // namespace gametest
