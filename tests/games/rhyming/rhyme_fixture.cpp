/*
 * Builds small bundles for the rhyming games and runs a game on them. rhymeBundle places the
 * targets and one kind of animal in a playfield, with the timeline lengths given by RhymeArt. open
 * then writes the voices, loads that bundle, creates the game from the registry and starts it with
 * the transition event. The targets and the animal are remembered by the fixture, so anythingLeft
 * can still look at them once closeGame has destroyed the game.
 */
#include "tests/games/rhyming/rhyme_fixture.h"

#include "app/core/app_data.h"
#include "app/core/helper.h"
#include "app/game/game_kit.h"
#include "app/game/game_registry.h"
#include "app/games/rhyming/rhyme_rules.h"
#include "app/kit/victory_anim_handler.h"
#include "app/screens/transitions.h"
#include "app/sound/general_sounds.h"

namespace gametest {

using apptest::at;
using apptest::clipChild;
using apptest::rectChild;
using apptest::textChild;
using nlohmann::json;

namespace {

// Limits a placement to the frames from first to last, both included; the argument is a copy, so
// the caller's clip stays as it was.
json on(json placement, int from, int to) {
    placement["from"] = from;
    placement["to"] = to;
    return placement;
}

json labelled(json clip, const json& labels) {
    clip["clip"]["labels"] = labels;
    return clip;
}

// A target has three frames, each with an inside of its own that carries the word: one on frame 1,
// one on "idle" and one on "blast". A broken target keeps only the last, so its word and clip are
// absent until the burst.
json target(int i, const RhymeArt& art) {
    json kids =
        json::array({on(clipChild("inside", art.blastFrames, json::array({textChild()}), 120, 80), 3, 3)});
    if (i != art.brokenTarget) {
        kids.push_back(on(clipChild("inside", art.idleFrames, json::array({textChild()}), 120, 80), 1, 1));
        kids.push_back(on(clipChild("inside", art.idleFrames, json::array({textChild()}), 120, 80), 2, 2));
    }
    return at(labelled(clipChild("p" + std::to_string(i), 3, kids, 150, 100), {{"idle", 2}, {"blast", 3}}),
              targetX(i), kTargetY);
}

json blower(const RhymeArt& art) {
    json blown = json::array();
    for (int i = 0; i < art.targets + art.extraBlown; ++i) {
        json kids = art.blownText ? json::array({textChild()}) : json::array();
        auto b = clipChild("p" + std::to_string(i), 1, kids, 60, 60);
        // Each bubble runs from the origin to its resting place over the whole blow. Bubble 2 ends
        // at (120, -120), which the placement below, at (20, -30) with scale 1.5, turns into (200,
        // -210) within the animal.
        b["keys"] = json::array({{{"frame", 1}, {"x", 0}, {"y", 0}},
                                 {{"frame", art.blowFrames}, {"x", blownEndX(i)}, {"y", kBlownEndY}}});
        blown.push_back(b);
    }
    auto blow = at(clipChild("inside", art.blowFrames, blown, 40, 40), kBlowX, kBlowY, kBlowScale);
    // The four clips share the name "inside" but stand on one frame each, so the current frame
    // decides which one a lookup by name can meet. Frames 1 and 6 have none.
    json kids = json::array({
        on(clipChild("inside", art.introFrames, json::array(), 100, 100), 2, 2),
        on(blow, 3, 3),
        on(clipChild("inside", art.reactionFrames, json::array({rectChild("Right", 4, 4)}), 100, 100), 4, 4),
        on(clipChild("inside", art.reactionFrames, json::array({rectChild("wrong", 4, 4)}), 100, 100), 5, 5),
    });
    return at(labelled(clipChild("animal", 6, kids, 150, 200),
                       {{"play", 2}, {"blow", 3}, {"Right", 4}, {"wrong", 5}, {"idle", 6}}),
              kAnimalX, kAnimalY);
}

// The bear differs from the other animals: its inner clip is called "mc" and it has no label for a
// wrong answer.
json bear(const RhymeArt& art) {
    json kids = json::array({on(clipChild("mc", art.reactionFrames, json::array(), 100, 100), 2, 2)});
    return at(labelled(clipChild("animal", 3, kids, 150, 200), {{"right", 2}, {"idle", 3}}), kAnimalX,
              kAnimalY);
}

// The entrance plays on frame 1, before any label; "idle" on frame 2 has no inner clip.
json plainAnimal(const RhymeArt& art) {
    json kids = json::array({
        on(clipChild("inside", art.entranceFrames, json::array(), 100, 100), 1, 1),
        on(clipChild("inside", art.reactionFrames, json::array({rectChild("right", 4, 4)}), 100, 100), 3, 3),
        on(clipChild("inside", art.reactionFrames, json::array({rectChild("wrong", 4, 4)}), 100, 100), 4, 4),
    });
    return at(labelled(clipChild("animal", 4, kids, 150, 200), {{"idle", 2}, {"right", 3}, {"wrong", 4}}),
              kAnimalX, kAnimalY);
}

}  // namespace

std::string rhymeBundle(const RhymeArt& art) {
    json bg = json::array();
    for (int i = 0; i < art.targets; ++i) bg.push_back(target(i, art));
    switch (art.animal) {
        case RhymeArt::Animal::Plain:
            bg.push_back(plainAnimal(art));
            break;
        case RhymeArt::Animal::Blower:
            bg.push_back(blower(art));
            break;
        case RhymeArt::Animal::Bear:
            bg.push_back(bear(art));
            break;
        case RhymeArt::Animal::None:
            break;
    }
    auto field = clipChild("bg", 1, bg, 1600, 900);
    if (!art.mainAct) return apptest::bundle(json::array({field}));
    // The playfield stands on the second frame of mainAct only, so a game finds it there and not
    // on frame 1.
    return apptest::bundle(json::array({clipChild("mainAct", 2, json::array({on(field, 2, 2)}), 1600, 900)}));
}

// Sets only what differs from the defaults; any other name gets the plain animal with bg directly
// under the root.
RhymeArt artFor(const std::string& game) {
    RhymeArt art;
    art.mainAct = game == kDogBoat || game == kBubbles || game == kBearUnderwater;
    if (game == kBubbles) art.animal = RhymeArt::Animal::Blower;
    if (game == kBearUnderwater) art.animal = RhymeArt::Animal::Bear;
    if (game == kMonkeystones) art.idleFrames = 4;
    return art;
}

RhymeFixture::RhymeFixture() {
    writeKitBundles(false);
    // These names come without an extension, so it is added here; the names in the last loop are
    // used as they are.
    for (const char* name : GeneralSounds::kRight)
        writeMp3(diskPath(std::string(AppData::SFXSound) + name + ".mp3"));
    for (const char* name : GeneralSounds::kWrong)
        writeMp3(diskPath(std::string(AppData::SFXSound) + name + ".mp3"));
    for (const char* name : {"RockBreak.mp3", "BubbleBurst1.mp3", VictoryAnimHandler::kSuccessSound})
        writeMp3(diskPath(std::string(AppData::SFXSound) + name), 300);
}

RhymeFixture::~RhymeFixture() {
    // The game goes first, while the app, the stage and the bundle it uses still exist.
    closeGame();
}

void RhymeFixture::writeVoices(const std::vector<std::string>& groups) {
    for (const auto& g : groups)
        for (const auto& w : rhyming::splitGroup(g))
            writeMp3(diskPath(std::string(AppData::WordSound) + w + ".mp3"), kWordMs);
}

RhymeRound& RhymeFixture::open(const std::string& gameName, const RhymeArt& art,
                               std::vector<std::string> groups, bool start) {
    // An earlier game is removed before its bundle and words are replaced, as it may still be
    // using them.
    closeGame();
    writeVoices(groups);
    bundle_ = fixtureBundle(rhymeBundle(art));
    words_ = std::move(groups);
    auto made = ctx.gameRegistry().create(gameName, GameKit(ctx));
    // The cast gives null for a name whose game is not a RhymeRound, and also when nothing was
    // created.
    game_.reset(dynamic_cast<RhymeRound*>(made.release()));
    if (!game_) {
        ADD_FAILURE() << gameName << " is not a registered rhyming game";
        // The function returns a reference, so without a game there is nothing it could return.
        std::abort();
    }
    game_->setHome(bundle_->root(), home, next, "_at", words_, "rhyming_words");
    targets_ = game_->targets();
    animal_ = game_->animal();
    // With start false the game is set up but waits, so a test can look at it before the first
    // round or send the event itself.
    if (start) t.runtime.stage->dispatchEvent(Transitions::Transition_Over);
    return *game_;
}

void RhymeFixture::closeGame() {
    // Makes a second call harmless: open, a test and the destructor may all close the same game.
    if (!game_) return;
    game_->removeAllStuff();
    game_.reset();
}

// Gives the first visible target that rhymes with the question, or null when none is left.
rt::ClipPtr RhymeFixture::rightTarget() {
    for (const auto& c : game().targets())
        if (c->visible() && rhyming::isRight(RhymeRound::wordOn(c), game().question())) return c;
    return nullptr;
}

rt::ClipPtr RhymeFixture::wrongTarget() {
    for (const auto& c : game().targets())
        if (c->visible() && !rhyming::isRight(RhymeRound::wordOn(c), game().question())) return c;
    return nullptr;
}

void RhymeFixture::tap(const rt::ClipPtr& target) {
    t.driver.tap(rt::HeadlessDriver::centreOf(*target));
}

void RhymeFixture::solveRound() {
    const int round = game().roundsWon();
    // One round can hold several right targets, so taps go on until the count of rounds won
    // changes.
    while (game().roundsWon() == round && !game().finished()) {
        ASSERT_TRUE(runUntil([&] { return game().waiting() || game().roundsWon() != round; }));
        // The round may have been won during the wait, and a tap now would land in the next one.
        if (game().roundsWon() != round) break;
        auto right = rightTarget();
        ASSERT_TRUE(right);
        tap(right);
        ASSERT_TRUE(runUntil([&] { return game().waiting() || game().roundsWon() != round; }));
    }
}

int RhymeFixture::effects(const std::string& name) const {
    return startedCount(std::string(AppData::SFXSound) + name);
}

bool RhymeFixture::anythingLeft() {
    auto hooked = [](const rt::ClipPtr& c) {
        if (!c) return false;
        // Frames are counted from 1, so the last one is included.
        for (int f = 1; f <= c->totalFrames(); ++f)
            if (c->hasFrameHook(f)) return true;
        return false;
    };
    for (const auto& target : targets_) {
        if (t.runtime.tweens.isTweening(target.get())) return true;
        if (hooked(std::dynamic_pointer_cast<rt::Clip>(target->getChildByName("inside")))) return true;
    }
    // The bear's inner clip is "mc" and the other animals' is "inside", so both names are tried.
    if (animal_)
        for (const char* inner : {"inside", "mc"})
            if (hooked(std::dynamic_pointer_cast<rt::Clip>(animal_->getChildByName(inner)))) return true;
    // Any timer or tween in the whole runtime counts, not just those on the remembered clips.
    return t.runtime.timers.size() != 0 || t.runtime.tweens.size() != 0;
}

}  // namespace gametest
