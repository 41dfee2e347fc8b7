#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/core/bundle_children.h"
#include "app/games/missing_letter/missing_letter_game.h"
#include "app/kit/voices.h"
#include "tests/app/app_fixture.h"
#include "tests/games/family_fixture.h"

namespace gametest {

inline constexpr const char* kBottles = "Missing_BottlesAndFlowersAndPineapples";
inline constexpr const char* kCaterpillar = "Missing_CaterpillarAndEggs";

// The character `char`: frame 1 idle, then one frame a label, each holding an inner `mc` of `mcFrames`
// frames with a marker named after its label.
struct CharacterArt {
    std::vector<std::string> labels = {"right", "happy", "wrong", "victory"};
    int mcFrames = 6;
    // One `mc` across every frame, the idle one included, instead of one a label.
    bool sharedMc = false;
};

// A game bundle with exactly the children the games read. `parts[i]` is the extra child of choice
// clip obj<i>: "", "water" or "extra".
struct GameArt {
    bool caterpillar = false;
    int slots = 5;  // Targetobj0..4 in mc, or Targetobj1..5 in mc.body
    std::vector<std::string> parts = {"", "", ""};
    CharacterArt character;
    bool head = true;   // mc.head (caterpillar)
    bool bases = true;  // mc.body.base with base0.. (caterpillar)
};

std::string gameBundle(const GameArt& art);
GameArt bottlesArt();
GameArt caterpillarArt(int choices = 4);

// Authored places of the fixture art, in the coordinates of the slot's and the choices' parents.
inline constexpr double kSlotY = -250;
inline constexpr double kBaseX = 40, kBaseY = -40;
inline constexpr double kSlotSize = 80;
inline constexpr int kChimeMs = 700;
inline constexpr int kWordMs = 900;

// A headless app with the kit's bundles and every effect and voice the games may ask for; a game is
// opened on a fixture bundle as the manager would: setHome, then "Transition_Over" to start it.
struct MissingLetterFixture : FamilyFixture {
    MissingLetterFixture();

    // The letter voices of `cells` and the voices of `words`.
    void writeVoices(const std::vector<std::string>& words, const std::vector<std::string>& cells);
    void removeEffect(const std::string& name);

    MissingLetterGame& open(const std::string& gameName, const GameArt& art, const std::string& letter,
                            std::vector<std::string> words, const std::string& type, bool start = true);
    MissingLetterGame& game() { return static_cast<MissingLetterGame&>(FamilyFixture::game()); }

    // Clips of the running round.
    rt::ClipPtr choiceShowing(const std::string& letter);
    rt::ClipPtr distractor();
    // Presses on the choice's hitArea and releases where its hitArea's centre meets `to`.
    void dropOn(const rt::ClipPtr& choice, rt::Point to);
    void dropOnBlank(const rt::ClipPtr& choice) { dropOn(choice, centre(*game().blankSlot())); }

    bool listening(const rt::ClipPtr& clip) const { return clip->hasListeners(rt::PointerType::Down); }
    int started(const std::string& label) const { return startedCount(label); }
    std::vector<std::string> visibleSlotTexts();
    // The label of the character's current frame, "" on the idle frame.
    std::string reaction();
    rt::ClipPtr characterMc();
};

}  // namespace gametest
