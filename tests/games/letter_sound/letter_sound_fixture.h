#pragma once

#include <string>
#include <vector>

#include "tests/games/family_fixture.h"

namespace gametest {

// A headless app on the demo data folder (its bundles, voices and effects); a game is opened on its
// demo bundle as the manager would: setHome, then "Transition_Over" to start it. Skips when the folder
// holds no demo data.
struct LetterSoundFixture : FamilyFixture {
    LetterSoundFixture() : FamilyFixture(FamilyInstall::Demo) {}
    void SetUp() override;

    // On the game's own demo bundle, or on another one's (`bundle`) to see it miss its children.
    template <typename Game>
    Game& open(const std::string& gameName, const std::string& letter, std::vector<std::string> words,
               const std::string& type = "middle", const std::string& bundle = {}, bool start = true) {
        closeGame();
        return openOn<Game>(gameName, demoBundle(bundle.empty() ? gameName : bundle), letter,
                            std::move(words), type, start);
    }

    // Registrations of the running game still standing (0 after a teardown).
    bool anythingLeft();

  private:
    rt::BundlePtr demoBundle(const std::string& name);
};

}  // namespace gametest
