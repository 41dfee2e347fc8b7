#pragma once

#include <string>
#include <vector>

#include "app/games/spelling/letter_block_game.h"
#include "app/games/spelling/spelling_rocket.h"
#include "tests/app/app_fixture.h"
#include "tests/games/family_fixture.h"

namespace gametest {

inline constexpr const char* kBearcar = "Spell_BearcarAndPanda";
inline constexpr const char* kCupcake = "Spell_CupcakeAndWoodlogAndDogbone";

// A letter-block bundle with exactly the children the games read: blocks block1..block<blocks> in a
// row at y = kBlockY, 100 apart, and below them the pieces optn1.., char with an inner `mc` of
// `mcFrames` frames on each label.
struct BlockArt {
    int blocks = 8;
    bool walkingAnimation = false;
    bool eating = false;  // the "eating" label with mc.charFruit, and bg.eatingObject
    bool guideOnBlock = false;
    int mcFrames = 6;
    int walkFrames = 10;        // of "walkingAnimation"
    std::vector<int> leaveOut;  // block numbers the bundle lacks
};
BlockArt bearcarArt(bool walkingAnimation = false);
BlockArt cupcakeArt();
std::string letterBlockBundle(const BlockArt& art);

// A rocket bundle: bg with head (hitObject over its middle) at (kRocketX, 0), the tail parts part0..,
// `stars` with star0.. in a row at y = kStarY, and the word bar txtBox of `barFrames` frames.
struct RocketArt {
    int stars = 6;
    int parts = 3;
    int barFrames = 6;
    bool partOnHead = false;  // part0 drawn exactly where the rocket stands
};
std::string rocketBundle(const RocketArt& art);
inline constexpr double kRocketX = -500;
inline constexpr double kStarY = 150;

inline constexpr double kBlockY = -200;
inline constexpr double kCharX = 300;
inline constexpr double kTreatX = 520;
inline constexpr int kWordMs = 900;

// A headless app with the kit's bundles and every effect the games may play; the fixture opens a game
// on a bundle as the manager would: setHome, then "Transition_Over" to start it.
struct SpellingFixture : FamilyFixture {
    SpellingFixture();

    void writeVoices(const std::vector<std::string>& words);

    LetterBlockGame& open(const std::string& gameName, const BlockArt& art, std::vector<std::string> words,
                          bool start = true);
    // Any game of the registry on a bundle document, as `open` does.
    BaseGame& openGame(const std::string& gameName, const std::string& bundle, std::vector<std::string> words,
                       bool start = true);
    Spelling_Rocket& openRocket(std::vector<std::string> words, const RocketArt& art = {}, bool start = true);
    LetterBlockGame& game() { return dynamic_cast<LetterBlockGame&>(FamilyFixture::game()); }
    Spelling_Rocket& rocketGame() { return dynamic_cast<Spelling_Rocket&>(FamilyFixture::game()); }
    BaseGame* base() { return hasGame() ? &FamilyFixture::game() : nullptr; }

    bool walkedIn() {
        return runUntil([&] { return game().takesPieces(); });
    }

    // A visible piece that shows `letter` and can be picked, else nullptr.
    rt::ClipPtr pieceWith(const std::string& letter);
    rt::ClipPtr pieceWithout(const std::string& letter);
    // Presses on the piece and releases with its centre on `to`.
    void dropOn(const rt::ClipPtr& piece, rt::Point to);
    // Places the next letter of the word on the next block.
    void placeNext();

    int wrongSounds() const;
    int chimes() const;
    int eatingSounds() const;
    int soundsStarted() const;
    int rightSounds() const;
    std::string label();
};

}  // namespace gametest
