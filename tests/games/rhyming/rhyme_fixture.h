#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/games/rhyming/rhyme_round.h"
#include "tests/app/app_fixture.h"
#include "tests/games/family_fixture.h"

namespace gametest {

inline constexpr const char* kCat = "Rhyming_Cat";
inline constexpr const char* kDogBoat = "Rhyming_DogBoat";
inline constexpr const char* kMonkeystones = "Rhyming_Monkeystones";
inline constexpr const char* kBubbles = "Rhyming_Bubbles";
inline constexpr const char* kBearUnderwater = "Rhyming_BearUnderwater";

// A rhyming game's bundle with exactly the children the games read, short timelines of known lengths.
struct RhymeArt {
    enum class Animal { Plain, Blower, Bear, None };
    bool mainAct = false;  // mainAct.bg, else the root child bg
    int targets = 4;
    Animal animal = Animal::Plain;
    int reactionFrames = 6;  // the animal's right and wrong insides (the bear's mc)
    int blastFrames = 5;     // a target's burst
    int entranceFrames = 8;  // the plain animal's frame-1 inside
    int introFrames = 6;     // the blower's "play"
    int blowFrames = 10;     // the blower's "blow"
    int idleFrames = 1;      // a target's inside on frame 1 and "idle"
    bool blownText = true;   // blown bubbles with txt
    int extraBlown = 0;      // blown bubbles beyond the targets, with no word bubble
    int brokenTarget = -1;   // this target has no inside on frame 1 and "idle"
};

std::string rhymeBundle(const RhymeArt& art);
RhymeArt artFor(const std::string& game);

// Placement of the fixture art, in the playfield's coordinates.
inline constexpr double kAnimalX = -500, kAnimalY = 200;
inline constexpr double kBlowX = 20, kBlowY = -30, kBlowScale = 1.5;  // the blow inside within the blower
inline double targetX(int i) {
    return -300 + 200.0 * i;
}
inline constexpr double kTargetY = 100;
// Where blown bubble i rests at the blow's end, within the blow inside.
inline double blownEndX(int i) {
    return 60.0 * i;
}
inline constexpr double kBlownEndY = -120;

inline constexpr int kWordMs = 600;

// A headless app with the kit's bundles and the effects and voices the games ask for; a game opens on
// a fixture bundle as the manager would: setHome, then "Transition_Over" to start it.
struct RhymeFixture : FamilyFixture {
    RhymeFixture();

    void writeVoices(const std::vector<std::string>& groups);
    RhymeRound& open(const std::string& gameName, const RhymeArt& art, std::vector<std::string> groups,
                     bool start = true);
    RhymeRound& open(const std::string& gameName,
                     std::vector<std::string> groups = {"cat-mat", "cap-tap", "cot-pot"}) {
        return open(gameName, artFor(gameName), std::move(groups));
    }
    RhymeRound& game() { return static_cast<RhymeRound&>(FamilyFixture::game()); }

    bool untilWaiting(double limitMs = 60000) {
        return runUntil([&] { return game().waiting(); }, limitMs);
    }

    // Targets of the running round.
    rt::ClipPtr rightTarget();
    rt::ClipPtr wrongTarget();
    // Taps every right target in turn, waiting for the taps to come back in between.
    void solveRound();

    int effects(const std::string& name) const;
    // Registrations the game may leave: tweens on its targets, frame hooks on their insides and on the
    // animal's inner clips, per-frame listeners.
    bool anythingLeft();

  private:
    std::vector<rt::ClipPtr> targets_;
    rt::ClipPtr animal_;
};

}  // namespace gametest
