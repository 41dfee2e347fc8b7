#pragma once

#include <string>
#include <vector>

#include "tests/app/app_fixture.h"
#include "tests/games/family_fixture.h"

namespace gametest {

inline constexpr const char* kPanda = "CorrectSpelling_Panda";
inline constexpr const char* kFox = "CorrectSpelling_FoxCatapult";
inline constexpr const char* kBoat = "CorrectSpelling_CatMotorboat";
inline constexpr const char* kPlane = "CorrectSpelling_Plane";
inline constexpr const char* kFoxJump = "Sightwords_FoxJump";

// The art of a fixture bundle: exactly the children the three games read, with frame counts chosen by
// the test.
struct SpellingArt {
    int choices = 3;         // p0, p1, ... boxes, bubbles or flags
    int rightFrames = 10;    // the character's "right" inside
    int wrongFrames = 6;     // the character's "wrong" inside
    int upFrames = 6;        // the cat's "up"
    int shootFrames = 18;    // the fox's "shoot" inside
    int hitFrames = 8;       // a choice's frame-2 inside
    int cannonShoot = 30;    // the cannon's inside at "shoot"; "left" and "right" get 10 more
    int idleFrames = 24;     // the fox's idle clip
    double flagWidth = 200;  // the motorboat's flags
    std::string without;     // a child of the playfield left out ("char", "canon", ...)
    int moveFrames = 12;     // each move of the plane and each walk of the jumping fox
    std::string lacking;     // a label the plane or the jumping fox goes without
};
std::string pandaBundle(const SpellingArt& art);
std::string foxBundle(const SpellingArt& art);
std::string boatBundle(const SpellingArt& art);
std::string planeBundle(const SpellingArt& art);
std::string foxJumpBundle(const SpellingArt& art);

// Lanes of the fixture motorboat: the y of flag i, and the boat's start (lane 1).
inline constexpr double kLaneY[] = {-150, 0, 150, 300};

// A headless app with the kit's bundles and every effect the games ask for; a game is opened on a
// fixture bundle as the manager would: setHome, then "Transition_Over" to start it.
struct CorrectSpellingFixture : FamilyFixture {
    CorrectSpellingFixture();

    BaseGame& open(const std::string& gameName, const SpellingArt& art, std::vector<std::string> words,
                   bool start = true);
    template <typename T>
    T& game() {
        return dynamic_cast<T&>(FamilyFixture::game());
    }
    BaseGame& base() { return FamilyFixture::game(); }
    // Closes the game and checks that nothing of it runs on: no tween, no frame hook under `root`, no
    // "GameOver" or victory afterwards.
    void expectClosedCleanly(const rt::DisplayObjectPtr& root);

    int picks() const;
    // Every clip under `root` that still holds a frame hook.
    static int hookedClips(const rt::DisplayObject& root);
    // The label a clip's current frame sits in, "" before its first label.
    static std::string labelOf(const rt::ClipPtr& clip) {
        return clip ? clip->currentLabel() : std::string();
    }
};

}  // namespace gametest
