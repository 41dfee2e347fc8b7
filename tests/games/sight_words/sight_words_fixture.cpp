/*
 * Builds the bundles of the three sight-word games as JSON and writes the sound files their tests
 * need. Each builder nests clips from the inside out, placing them with at() and limiting them to
 * frames with span(), and takes its counts from an art struct so that a test can leave parts out.
 * The constructor puts the kit's bundles, effects and voices on disk before a test body opens a
 * game.
 */
#include "tests/games/sight_words/sight_words_fixture.h"

#include "app/core/app_data.h"
#include "app/games/sight_words/sight_words_rules.h"
#include "app/games/sight_words/sightwords_whacka_mole.h"
#include "app/kit/voices.h"
#include "app/screens/transitions.h"
#include "app/sound/general_sounds.h"

namespace gametest {

using apptest::at;
using apptest::clipChild;
using apptest::rectChild;
using apptest::span;
using apptest::textChild;
using nlohmann::json;

namespace {

// Label i goes on frame i + 1, so the second label marks frame 2. The placement must hold a "clip"
// with at least as many frames as there are labels, and labels it already had are replaced.
json labelled(json placement, const std::vector<std::string>& labels) {
    json l = json::object();
    for (std::size_t i = 0; i < labels.size(); ++i) l[labels[i]] = static_cast<int>(i) + 1;
    placement["clip"]["labels"] = l;
    return placement;
}

// "bg" exists only on frame 2 of "mainAct", so a game finds its children only once the clip has
// reached that frame.
json mainAct(const json& bgChildren) {
    return clipChild("mainAct", 2, json::array({span(clipChild("bg", 1, bgChildren, 1600, 900), 2, 2)}), 1600,
                     900);
}

// A gem's inside, and a slot's: frame 1 plain, 2 to 4 the kinds, txt over all.
json gemInside(double size) {
    return clipChild("inside", 4, json::array({textChild()}), size, size);
}

}  // namespace

std::string basketBundle(const BasketArt& art) {
    json bg = json::array();
    // Without art.basket the "answer" clip is left out altogether, which is how a test gets a
    // bundle with no basket.
    if (art.basket) bg.push_back(at(clipChild("answer", 1, json::array({textChild()}), 300, 200), 0, -100));
    for (int i = 0; i < art.fruits; ++i) {
        json box = clipChild("textBox", 2, json::array({textChild()}), 100, 40);
        json kind = labelled(clipChild("fruit", 5, json::array(), 100, 100), sight_words::kFruitKinds);
        json inside = clipChild("inside", 1, json::array({kind, box}), 100, 100);
        // Frame 1 held, frame 2 resting: the inside is made afresh on each.
        json fruit = clipChild("p" + std::to_string(i), 2,
                               json::array({span(inside, 1, 1), span(inside, 2, 2)}), 120, 120);
        // The default two fruits stand at x = -400 and 400. A third would be at 1200.
        bg.push_back(at(fruit, -400 + 800.0 * i, kFruitY));
    }
    return apptest::bundle(json::array({mainAct(bg)}));
}

std::string chestBundle(const ChestArt& art) {
    json gems = json::array();
    for (int i = 0; i < art.gems; ++i)
        gems.push_back(at(clipChild("p" + std::to_string(i), 1, json::array({gemInside(80)}), 80, 80),
                          -450 + 130.0 * i, 0));
    json bg = json::array({at(clipChild("gems", 1, gems, 10, 10), 0, 300)});
    // Frame 1 of a chest's "inside" is empty. Frames 2 and 3 each have their own "mc" with its own
    // text and slots, so what is written on one is not on the other. The six default slots run
    // from x = -90 to 90.
    for (int b = 0; b < 2; ++b) {
        json mc = json::array({textChild()});
        for (int k = 0; k < art.slots; ++k)
            mc.push_back(at(clipChild("p" + std::to_string(k), 1, json::array({gemInside(30)}), 30, 30),
                            -90 + 36.0 * k, 60));
        json inside = clipChild("inside", 3,
                                json::array({span(clipChild("mc", 1, mc, 200, 150), 2, 2),
                                             span(clipChild("mc", 1, mc, 200, 150), 3, 3)}),
                                260, 200);
        bg.push_back(at(clipChild("box" + std::to_string(b), 1, json::array({inside}), 300, 220),
                        -350 + 700.0 * b, -120));
    }
    return apptest::bundle(json::array({clipChild("bg", 1, bg, 1600, 900)}));
}

std::string bearBundle(const BearArt& art) {
    json bg = json::array();
    // Bears are numbered from 1, unlike the fruits and gems, which start at p0. The default five
    // stand at x = -400 to 400, and each of a bear's three frames holds a different child with its
    // own text.
    for (int i = 1; i <= art.bears; ++i) {
        json bear = clipChild(
            "bear_" + std::to_string(i), 3,
            json::array(
                {span(clipChild("up", art.upFrames, json::array({textChild()}), 120, 120), 1, 1),
                 span(clipChild("whack", art.whackFrames, json::array({textChild()}), 120, 120), 2, 2),
                 span(clipChild("correctAnim", 1, json::array({textChild()}), 120, 120), 3, 3)}),
            140, 140);
        bg.push_back(at(bear, -600 + 200.0 * i, 100));
    }
    return apptest::bundle(json::array({mainAct(bg)}));
}

SightWordsFixture::SightWordsFixture() {
    writeKitBundles();
    writeEffects(GeneralSounds::kRight, 400);
    writeEffects(GeneralSounds::kWrong, 400);
    writeMp3(diskPath(std::string(AppData::OtherSound) + Sightwords_WhackaMole::kHitSound), 300);
    // These words have a voice file. A test whose result depends on the voice of another word has
    // to add it here first.
    for (const char* w : {"look", "can", "me", "the", "see", "up", "go", "said", "people", "cat", "his"})
        writeMp3(diskPath(kit::wordVoice(w)), kWordMs);
}

void SightWordsFixture::dragOnto(const rt::DisplayObject& item, rt::Point to) {
    auto a = app();
    play::steeredDrag(a, item, item, to);
}

// The total of starts so far, by the same path the constructor writes to, so compare it with an
// earlier value to judge one answer.
int SightWordsFixture::voiced(const std::string& word) const {
    return startedCount(kit::wordVoice(word));
}

}  // namespace gametest
