/*
 * Builds small clip trees as JSON for the correct-spelling games, then opens and closes games on
 * them. Each bundle function turns a SpellingArt into one main clip, using character for the
 * labelled figures and box for the tappable choices. open picks the bundle by game name and passes
 * it to openOn. After a test, expectClosedCleanly closes the game and uses hookedClips and the
 * game-over count to look for anything still running.
 */
#include "tests/games/correct_spelling/correct_spelling_fixture.h"

#include "app/core/app_data.h"
#include "app/games/correct_spelling/shooting_spelling_game.h"
#include "app/kit/victory_anim_handler.h"
#include "app/screens/transitions.h"
#include "app/sound/general_sounds.h"
#include "runtime/display/clip.h"

namespace gametest {

using apptest::at;
using apptest::clipChild;
using apptest::rectChild;
using apptest::span;
using apptest::stopped;
using apptest::textChild;
using nlohmann::json;

namespace {

// A clip whose frame `frame` of each label holds its own `inside` of the given length and children.
struct Labelled {
    std::string label;
    int frames;
    json children = json::array();
};
// Labels take consecutive frames from `first`, which leaves frame 1 to onFirst. With "right" and
// "wrong" the labels land on 2 and 3, and frame ends at 4, so the clip is frame - 1 = 3 frames
// long. Each `inside` spans just its own frame.
json character(const std::string& name, const std::vector<Labelled>& labels, json onFirst, int first = 2) {
    json children = std::move(onFirst);
    json frameOf = json::object();
    int frame = first;
    for (const auto& l : labels) {
        children.push_back(span(clipChild("inside", l.frames, l.children, 60, 60), frame, frame));
        frameOf[l.label] = frame++;
    }
    auto c = stopped(clipChild(name, frame - 1, children, 150, 150));
    c["clip"]["labels"] = frameOf;
    return c;
}

// Both frames carry the same text, so it can be read before and after the choice changes its look;
// only the length of `inside` differs. With textBox the text lies one level deeper, in a stopped
// two-frame txtBox.
json box(int i, int hitFrames, bool textBox) {
    auto text = [&] {
        if (!textBox) return json::array({textChild()});
        auto tb = stopped(clipChild("txtBox", 2, json::array({textChild()}), 90, 50));
        return json::array({tb});
    };
    json kids = json::array({span(clipChild("inside", 1, text(), 80, 50), 1, 1),
                             span(clipChild("inside", hitFrames, text(), 80, 50), 2, 2)});
    return stopped(clipChild("p" + std::to_string(i), 2, kids, 100, 100));
}

// The playfield's children less the one the art goes without.
json without(json children, const std::string& name) {
    // Only the direct children are compared: "boxes" can be left out of the panda's playfield, but
    // not a single p0 inside it.
    json kept = json::array();
    for (auto& c : children)
        if (c.value("name", "") != name) kept.push_back(c);
    return kept;
}

json sizing() {
    return rectChild("sizing", 1600, 900);
}

}  // namespace

std::string pandaBundle(const SpellingArt& art) {
    json boxes = json::array();
    // Choices stand 300 apart starting at -300, so the default three are at -300, 0 and 300.
    for (int i = 0; i < art.choices; ++i)
        boxes.push_back(at(box(i, art.hitFrames, false), -300 + 300.0 * i, -150));
    auto panda = character("char", {{"right", art.rightFrames}, {"wrong", art.wrongFrames}},
                           json::array({rectChild("rest", 40, 40)}));
    // character numbers its labels from frame 2, so the resting frame 1 has no label until this
    // line adds one.
    panda["clip"]["labels"]["idle"] = 1;
    json bomb = json::array({rectChild("bomb", 20, 20)});
    // The bomb is a child of each labelled `inside` and not of the frame 1 art, so at idle the
    // cannon holds none.
    auto cannon = character("canon",
                            {{"shoot", art.cannonShoot, bomb},
                             {"left", art.cannonShoot + 10, bomb},
                             {"right", art.cannonShoot + 10, bomb}},
                            json::array({rectChild("barrel", 20, 60)}));
    cannon["clip"]["labels"]["idle"] = 1;
    json children =
        json::array({span(clipChild("boxes", 1, boxes, 10, 10), 1, 1), span(at(panda, -500, 250), 1, 1),
                     span(at(cannon, 0, 250), 1, 1), span(sizing(), 2, 2)});
    return apptest::bundle(
        json::array({stopped(clipChild("bg", 2, without(children, art.without), 1600, 900))}));
}

// Here the playfield is one level deeper than the panda's: bg appears on frame 2 of mainAct.
// `without` filters the children of bg, so "sizing" stays in mainAct whatever is left out.
std::string foxBundle(const SpellingArt& art) {
    json bubbles = json::array();
    for (int i = 0; i < art.choices; ++i)
        bubbles.push_back(at(box(i, art.hitFrames, true), -300 + 300.0 * i, -150));
    // Frame 1 holds a clip named "idle", not a label of that name; the labels start at "shoot" on
    // frame 2.
    auto fox = character("char",
                         {{"shoot", art.shootFrames, json::array({rectChild("rock", 20, 20)})},
                          {"right", art.rightFrames},
                          {"wrong", art.wrongFrames}},
                         json::array({span(clipChild("idle", art.idleFrames, json::array(), 60, 60), 1, 1)}));
    json bg = json::array({clipChild("bubbles", 1, bubbles, 10, 10), at(fox, -500, 250)});
    json mainAct =
        json::array({sizing(), span(clipChild("bg", 1, without(bg, art.without), 1600, 900), 2, 2)});
    return apptest::bundle(json::array({stopped(clipChild("mainAct", 2, mainAct, 1600, 900))}));
}

std::string boatBundle(const SpellingArt& art) {
    json bg = json::array();
    bg.push_back(at(rectChild("bg", 300, 300), -300, 0));
    // Each pair of tiles is set exactly one tile width apart, 2000 for the backgrounds and 1500
    // for the paths, so the two adjoin without a gap.
    for (auto [name, x] : {std::pair{"bg1", 0.0}, {"bg2", 2000.0}})
        bg.push_back(at(clipChild(name, 1, json::array(), 2000, 600), x, 0));
    for (auto [name, x, y] : {std::tuple{"path1", 0.0, -300.0},
                              {"path11", 1500.0, -300.0},
                              {"path2", 0.0, 350.0},
                              {"path21", 1500.0, 350.0}})
        bg.push_back(at(clipChild(name, 1, json::array(), 1500, 60), x, y));
    // Flags go straight into bg, with no container as for boxes and bubbles. The lanes repeat
    // after four, so a fifth flag (i = 4) shares lane 0 with p0.
    for (int i = 0; i < art.choices; ++i) {
        auto inside = clipChild("inside", 1, json::array({textChild()}), 60, 40);
        // Narrow flags hold a text as narrow.
        if (art.flagWidth < 100) inside["scaleX"] = inside["scaleY"] = art.flagWidth / 100;
        bg.push_back(
            at(stopped(clipChild("p" + std::to_string(i), 1, json::array({inside}), art.flagWidth, 120)), 900,
               kLaneY[i % 4]));
    }
    json water = json::array({rectChild("water", 30, 10)});
    // Unlike the other characters, the cat has "idle" as a labelled frame with its own `inside`:
    // frame 2, after the unlabelled rest frame.
    auto cat = character("char",
                         {{"idle", 6, water},
                          {"right", art.rightFrames, water},
                          {"wrong", art.wrongFrames, water},
                          {"up", art.upFrames, water}},
                         json::array({span(rectChild("rest", 40, 40), 1, 1)}));
    bg.push_back(at(cat, -400, kLaneY[1]));
    json mainAct =
        json::array({sizing(), span(clipChild("bg", 1, without(bg, art.without), 1600, 900), 2, 2)});
    return apptest::bundle(json::array({stopped(clipChild("mainAct", 2, mainAct, 1600, 900))}));
}

CorrectSpellingFixture::CorrectSpellingFixture() {
    writeKitBundles();
    writeEffects(GeneralSounds::kRight);
    writeEffects(GeneralSounds::kWrong);
    for (const char* name : {ShootingSpellingGame::kPickSound, ShootingSpellingGame::kBurstSound})
        writeEffect(name, 200);
    writeEffect(std::string(GeneralSounds::kDrag) + ".mp3");
}

// The boat is the fallback: any name other than the four compared here gets the boat's art, so a
// new game needs its own branch.
BaseGame& CorrectSpellingFixture::open(const std::string& gameName, const SpellingArt& art,
                                       std::vector<std::string> list, bool start) {
    const std::string doc = gameName == kPanda     ? pandaBundle(art)
                            : gameName == kFox     ? foxBundle(art)
                            : gameName == kPlane   ? planeBundle(art)
                            : gameName == kFoxJump ? foxJumpBundle(art)
                                                   : boatBundle(art);
    return openOn(gameName, fixtureBundle(doc), "a", std::move(list), "correct_spell", start);
}

// The count is taken before closeGame, so a "GameOver" raised by the closing itself fails the test
// too. The caller must fetch `root` while the game is open; a null root skips the hook check.
void CorrectSpellingFixture::expectClosedCleanly(const rt::DisplayObjectPtr& root) {
    const int before = gameOvers;
    closeGame();
    EXPECT_EQ(t.runtime.tweens.size(), 0u);
    if (root) {
        EXPECT_EQ(hookedClips(*root), 0);
    }
    // Running 720 more frames gives a delayed callback the chance to fire before the last three
    // checks.
    frames(24 * 30);
    EXPECT_EQ(gameOvers, before);
    EXPECT_FALSE(ctx.victoryAnimHandler().showing());
    EXPECT_FALSE(logged("Uncaught"));
}

int CorrectSpellingFixture::picks() const {
    return startedCount(std::string(AppData::SFXSound) + ShootingSpellingGame::kPickSound);
}

// Counts clips, not hooks: the break leaves the frame loop at the first hook found, so a clip
// hooked on frames 3 and 7 adds 1. Frames are numbered from 1.
int CorrectSpellingFixture::hookedClips(const rt::DisplayObject& root) {
    int n = 0;
    // The cast is there for visit; the callback only reads the clips.
    const_cast<rt::DisplayObject&>(root).visit([&](rt::DisplayObject& o) {
        if (auto* clip = dynamic_cast<rt::Clip*>(&o))
            for (int f = 1; f <= clip->totalFrames(); ++f)
                if (clip->hasFrameHook(f)) {
                    ++n;
                    break;
                }
    });
    return n;
}

}  // namespace gametest
