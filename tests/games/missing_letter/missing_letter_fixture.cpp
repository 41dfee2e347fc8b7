/*
 * Builds small game bundles as JSON, writes sound files of known length and runs a missing-letter
 * game on them for the tests. The constructor puts the effects on disk, open replaces the running
 * game with a new one, and closeGame takes it down; the destructor closes whatever is still open.
 * The lookups and drags read the running round through game(), so they need an open game, and
 * their results hold for the current round.
 */
#include "tests/games/missing_letter/missing_letter_fixture.h"

#include <filesystem>

#include "app/core/app_data.h"
#include "app/core/helper.h"
#include "app/game/game_kit.h"
#include "app/game/game_registry.h"
#include "app/kit/star_anim_handler.h"
#include "app/kit/victory_anim_handler.h"
#include "app/screens/transitions.h"
#include "app/sound/general_sounds.h"

namespace gametest {

using apptest::at;
using apptest::clipChild;
using apptest::rectChild;
using nlohmann::json;

namespace {

// Frame 1 is idle and the labels take the frames from 2 on. With the four default labels these are
// frames 2 to 5, and the counter ends at 6.
json character(const CharacterArt& art) {
    json children = json::array();
    json labels = json::object();
    int frame = 2;
    for (const auto& label : art.labels) {
        if (!art.sharedMc) {
            // Setting from and to to the same frame makes this inner clip exist on its label's
            // frame alone, so a change of label also changes the clip.
            auto mc = clipChild("mc", art.mcFrames, json::array({rectChild(label, 4, 4)}), 120, 160);
            mc["from"] = mc["to"] = frame;
            children.push_back(mc);
        }
        labels[label] = frame++;
    }
    if (art.sharedMc) {
        // From the idle frame on, so it plays on there too.
        children.push_back(clipChild("mc", art.mcFrames, json::array(), 120, 160));
    }
    // The counter stands one past the last label, hence the minus one: 6 gives a clip of 5 frames.
    // With no labels the idle frame remains.
    auto ch = clipChild("char", frame - 1, children, 150, 200);
    ch["clip"]["labels"] = labels;
    return ch;
}

// The "?" is a placeholder that a round replaces. hitArea is smaller than the clip, 60 against
// 100, so a drag can tell the two apart; an empty part adds no child.
json choice(int i, const std::string& part) {
    json kids = json::array({txtChild("?"), clipChild("hitArea", 1, json::array(), 60, 60)});
    if (!part.empty()) kids.push_back(at(clipChild(part, 1, json::array(), 30, 30), 0, -40));
    return clipChild("obj" + std::to_string(i), 1, kids, 100, 100);
}

// Frame 1 the filled look, frame 2 the empty one.
json slot(int n) {
    auto s =
        clipChild("Targetobj" + std::to_string(n), 2, json::array({txtChild("?")}), kSlotSize, kSlotSize);
    auto empty = rectChild("emptyLook", 10, 10);
    // The marker exists on frame 2 alone, which sets the empty look apart from the filled one.
    empty["from"] = empty["to"] = 2;
    s["clip"]["children"].push_back(empty);
    return s;
}

}  // namespace

std::string gameBundle(const GameArt& art) {
    json bg = json::array({at(character(art.character), 550, 50)});
    // Choices stand 180 apart from -400: obj0 at -400, obj1 at -220, obj2 at -40. The number of
    // parts is the number of choices.
    for (std::size_t i = 0; i < art.parts.size(); ++i)
        bg.push_back(
            at(choice(static_cast<int>(i), art.parts[i]), -400 + 180.0 * static_cast<double>(i), 250));

    json slots = json::array();
    if (!art.caterpillar) {
        // Authored anywhere along the row; each round lays them out around base.
        for (int n = 0; n < art.slots; ++n)
            slots.push_back(at(slot(n), -300 + 37.0 * n, kSlotY - (n == 1 ? 10 : 0)));
        slots.push_back(at(clipChild("base", 1, json::array(), 10, 10), kBaseX, kBaseY));
        bg.push_back(clipChild("mc", 1, slots, 10, 10));
    } else {
        json body = json::array();
        json bases = json::array();
        // Slots count from 1 here and bases from 0, so five slots come with six bases. Slot n and
        // base n share the x of -400 + 110 * n, with the base 60 lower.
        for (int n = 1; n <= art.slots; ++n) body.push_back(at(slot(n), -400 + 110.0 * n, kSlotY, 0.9));
        for (int n = 0; n <= art.slots; ++n)
            bases.push_back(at(rectChild("base" + std::to_string(n), 20, 20), -400 + 110.0 * n, kSlotY + 60));
        if (art.bases) body.push_back(clipChild("base", 1, bases, 10, 10));
        json mc = json::array({clipChild("body", 1, body, 10, 10)});
        if (art.head) mc.push_back(at(clipChild("head", 1, json::array(), 100, 100), -420, kSlotY));
        bg.push_back(clipChild("mc", 1, mc, 10, 10));
    }
    json mainAct = clipChild("mainAct", 2, json::array({clipChild("bg", 1, bg, 1600, 900)}), 1600, 900);
    return apptest::bundle(json::array({mainAct}));
}

GameArt bottlesArt() {
    return GameArt{};
}

// The length of parts sets how many choice clips are built, so the empty strings matter by their
// number. This character has just the two labels given here.
GameArt caterpillarArt(int choices) {
    GameArt art;
    art.caterpillar = true;
    art.parts.assign(static_cast<std::size_t>(choices), "");
    art.character.labels = {"right", "wrong"};
    return art;
}

MissingLetterFixture::MissingLetterFixture() {
    writeKitBundles();
    // The lengths decide when things that wait for a sound go on: 400 ms for right and wrong
    // sounds, kChimeMs for the star chime.
    for (const char* name : GeneralSounds::kRight)
        writeMp3(diskPath(std::string(AppData::SFXSound) + name + ".mp3"), 400);
    for (const char* name : GeneralSounds::kWrong)
        writeMp3(diskPath(std::string(AppData::SFXSound) + name + ".mp3"), 400);
    for (const char* name : GeneralSounds::kStarChime)
        writeMp3(diskPath(std::string(AppData::SFXSound) + name + ".mp3"), kChimeMs);
    writeMp3(diskPath(std::string(AppData::SFXSound) + VictoryAnimHandler::kSuccessSound), 300);
}

// This body runs before the inherited members are destroyed, so a game left open is taken down
// while the app it uses still exists.
MissingLetterFixture::~MissingLetterFixture() {
    closeGame();
}

// Adds files to those already there, so a test may call it again for more letters; an empty list
// writes nothing.
void MissingLetterFixture::writeVoices(const std::vector<std::string>& words,
                                       const std::vector<std::string>& cells) {
    for (const auto& w : words) writeMp3(diskPath(kit::wordVoice(w)), kWordMs);
    for (const auto& c : cells) writeMp3(diskPath(kit::letterVoice(c)), 300);
}

void MissingLetterFixture::removeEffect(const std::string& name) {
    std::filesystem::remove(install() / diskPath(std::string(AppData::SFXSound) + name + ".mp3"));
}

MissingLetterGame& MissingLetterFixture::open(const std::string& gameName, const GameArt& art,
                                              const std::string& letter, std::vector<std::string> words,
                                              const std::string& type, bool start) {
    // The old game must let go of its clips before bundle_ is replaced below.
    closeGame();
    bundle_ = fixtureBundle(gameBundle(art));
    words_ = std::move(words);
    auto made = ctx.gameRegistry().create(gameName, GameKit(ctx));
    // The registry hands out a general game, so ownership is released and taken over under the
    // cast type. Another kind of game, or none, leaves game_ null.
    game_.reset(dynamic_cast<MissingLetterGame*>(made.release()));
    if (!game_) {
        // The function returns a reference, so without a game there is nothing to return and the
        // run stops here.
        ADD_FAILURE() << gameName << " is not a registered missing-letter game";
        std::abort();
    }
    game_->setHome(bundle_->root(), home, next, letter, words_, type);
    // With start false the game is set up but gets no start event, and the test can send it when
    // it wants.
    if (start) t.runtime.stage->dispatchEvent(Transitions::Transition_Over);
    return *game_;
}

// Does nothing without a game, so tests, open and the destructor can all call it. The game clears
// its things before it is destroyed.
void MissingLetterFixture::closeGame() {
    if (!game_) return;
    game_->removeAllStuff();
    game_.reset();
}

// Hidden clips are skipped, as they may still carry a text. The result is null if no visible
// choice shows the letter, and dropOn must not be given null.
rt::ClipPtr MissingLetterFixture::choiceShowing(const std::string& letter) {
    for (const auto& clip : game().choiceClips())
        if (clip->visible() && kit::textOf(clip) == letter) return clip;
    return nullptr;
}

rt::ClipPtr MissingLetterFixture::distractor() {
    for (const auto& clip : game().choiceClips())
        if (clip->visible() && kit::textOf(clip) != game().target()) return clip;
    return nullptr;
}

// The caterpillar's letter jumps at the pick-up, so the distance from finger to clip is not fixed
// during the drag. The drag is therefore given the part that has to arrive at the point, or the
// whole clip if it has no hitArea.
void MissingLetterFixture::dropOn(const rt::ClipPtr& choice, rt::Point to) {
    auto hit = choice->getChildByName("hitArea");
    auto a = app();
    play::steeredDrag(a, *choice, hit ? *hit : *choice, to);
}

// A blank slot is visible and gives " ", so it keeps its place in the list; hidden slots leave no
// entry.
std::vector<std::string> MissingLetterFixture::visibleSlotTexts() {
    std::vector<std::string> out;
    for (const auto& slot : game().slots())
        if (slot->visible()) out.push_back(kit::textOf(slot));
    return out;
}

std::string MissingLetterFixture::reaction() {
    auto ch = game().character();
    return ch && ch->currentFrame() > 1 ? ch->currentLabel() : std::string();
}

rt::ClipPtr MissingLetterFixture::characterMc() {
    auto ch = game().character();
    return ch ? std::dynamic_pointer_cast<rt::Clip>(ch->getChildByName("mc")) : nullptr;
}

}  // namespace gametest
