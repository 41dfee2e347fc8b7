/*
 * Builds small bundle documents as JSON, so that the spelling games can run without real art, and
 * drives the games opened on them. The art structs choose the shape of a bundle, and the open
 * methods turn it into a document and hand it to the shared fixture with the word list. The piece
 * helpers then read the live game afresh on each call, so they follow the round as letters are
 * placed. The sound counters and `label` only observe, and the counters rest on the mixer's record
 * of started sounds.
 */
#include "tests/games/spelling/spelling_fixture.h"

#include <algorithm>

#include "app/core/app_data.h"
#include "app/core/bundle_children.h"
#include "app/kit/voices.h"
#include "app/screens/transitions.h"
#include "app/sound/general_sounds.h"

namespace gametest {

using apptest::at;
using apptest::clipChild;
using apptest::rectChild;
using apptest::span;
using nlohmann::json;

namespace {

// Gives `char` one frame per label, each with its own child named `mc`. Plain art has walk 1, idle
// 2, right 3, wrong 4; eating art has idle 1, walk 2, right 3, wrong 4, eating 5.
json character(const BlockArt& art) {
    // The treat eaters' art starts idle: their board reset must put them on "walk" itself.
    std::vector<std::string> labels = {"walk", "idle", "right", "wrong"};
    if (art.eating) std::swap(labels[0], labels[1]);
    if (art.walkingAnimation) labels.push_back("walkingAnimation");
    if (art.eating) labels.push_back("eating");
    json children = json::array();
    json frames = json::object();
    int frame = 1;
    for (const auto& label : labels) {
        json inner = json::array({rectChild(label, 4, 4)});
        if (label == "eating") inner.push_back(clipChild("charFruit", 2, json::array(), 20, 20));
        const int n = label == "walkingAnimation" ? art.walkFrames : art.mcFrames;
        children.push_back(span(clipChild("mc", n, inner, 120, 160), frame, frame));
        // The label gets the frame its `mc` was just put on, then the counter moves on. After the
        // loop it stands one past the last label, hence `frame - 1` as the clip's length.
        frames[label] = frame++;
    }
    auto ch = clipChild("char", frame - 1, children, 150, 200);
    ch["clip"]["labels"] = frames;
    return ch;
}

// Frame 1 idle, 2 a slot, 3 filled; mc with txt on 2 and 3 (or the block's own txt on 1 and 2).
json block(int n, const BlockArt& art) {
    json kids = json::array();
    auto mc = clipChild("mc", 4, json::array({txtChild("?")}), 60, 60);
    // With the guide on the block, frame 2 has no `mc` and frame 3 has no text of the block's own,
    // so the letter's field is a different object once the block is filled.
    if (art.guideOnBlock) {
        kids.push_back(span(txtChild("?"), 1, 2));
        kids.push_back(span(mc, 3, 3));
    } else {
        kids.push_back(span(mc, 2, 3));
    }
    return clipChild("block" + std::to_string(n), 3, kids, 90, 90);
}

json piece(int n) {
    return clipChild("optn" + std::to_string(n), 1, json::array({txtChild("?")}), 80, 80);
}

// `n` must not exceed the length of `names`, since a bare pointer carries no size. A file named in
// two lists counts in both totals.
int countOf(const SpellingFixture& f, const char* const* names, std::size_t n) {
    int count = 0;
    for (std::size_t i = 0; i < n; ++i)
        count += f.startedCount(std::string(AppData::SFXSound) + names[i] + ".mp3");
    return count;
}

}  // namespace

BlockArt bearcarArt(bool walkingAnimation) {
    BlockArt art;
    art.walkingAnimation = walkingAnimation;
    return art;
}

BlockArt cupcakeArt() {
    BlockArt art;
    art.blocks = 5;
    art.eating = true;
    art.guideOnBlock = true;
    return art;
}

// `bg` exists only on frame 2 of `mainAct`, so it can't be found before the clip gets there. Block
// n and piece n share an x of -450 + 100n: block 1 is at -350, block 8 at 350. A number in
// `leaveOut` drops both and leaves a gap, as the others keep their names and places.
std::string letterBlockBundle(const BlockArt& art) {
    json bg = json::array({at(character(art), kCharX, 0)});
    if (art.eating) bg.push_back(at(clipChild("eatingObject", 2, json::array(), 60, 60), kTreatX, 0));
    for (int n = 1; n <= art.blocks; ++n) {
        if (std::find(art.leaveOut.begin(), art.leaveOut.end(), n) != art.leaveOut.end()) continue;
        bg.push_back(at(block(n, art), -450 + 100.0 * n, kBlockY));
        bg.push_back(at(piece(n), -450 + 100.0 * n, 250));
    }
    json mainAct =
        clipChild("mainAct", 2, json::array({span(clipChild("bg", 1, bg, 1600, 900), 2, 2)}), 1600, 900);
    return apptest::bundle(json::array({mainAct}));
}

// Tail parts trail to the left of the head at -540, -580 and -620; `partOnHead` moves only part0,
// to -500.
std::string rocketBundle(const RocketArt& art) {
    auto hit = clipChild("hitObject", 1, json::array(), 40, 40);
    json bg = json::array({at(clipChild("head", 1, json::array({hit}), 60, 100), kRocketX, 0)});
    for (int i = 0; i < art.parts; ++i)
        bg.push_back(at(clipChild("part" + std::to_string(i), 1, json::array(), 20, 20),
                        art.partOnHead && i == 0 ? kRocketX : kRocketX - 40.0 * (i + 1), 0));
    json stars = json::array();
    for (int i = 0; i < art.stars; ++i) {
        json kids = json::array({clipChild("star", 5, json::array(), 70, 70), txtChild("?")});
        stars.push_back(at(clipChild("star" + std::to_string(i), 1, kids, 70, 70), -300 + 150.0 * i, kStarY));
    }
    bg.push_back(clipChild("stars", 1, stars, 10, 10));
    json boxes = json::array();
    // Frame n of the bar holds n boxes, so a game picks the frame by word length: frame 3 shows
    // box0 to box2 at x -300, -230 and -160. The same box name recurs on later frames as a
    // separate clip.
    for (int n = 1; n <= art.barFrames; ++n)
        for (int i = 0; i < n; ++i)
            boxes.push_back(
                span(at(clipChild("box" + std::to_string(i), 1, json::array({txtChild("?")}), 60, 60),
                        -300 + 70.0 * i, 0),
                     n, n));
    bg.push_back(at(clipChild("txtBox", art.barFrames, boxes, 10, 10), 0, -300));
    return apptest::bundle(json::array({clipChild("bg", 1, bg, 1600, 900)}));
}

SpellingFixture::SpellingFixture() {
    writeKitBundles();
    writeEffects(GeneralSounds::kRight, 400);
    writeEffects(GeneralSounds::kWrong, 400);
    // After the right sounds, whose files the chimes share.
    writeEffects(GeneralSounds::kStarChime, 700);
    writeEffects(GeneralSounds::kEating, 500);
    for (char c = 'a'; c <= 'z'; ++c) writeMp3(diskPath(kit::letterVoice(std::string(1, c))), 300);
}

void SpellingFixture::writeVoices(const std::vector<std::string>& words) {
    for (const auto& w : words) writeMp3(diskPath(kit::wordVoice(w)), kWordMs);
}

BaseGame& SpellingFixture::openGame(const std::string& gameName, const std::string& document,
                                    std::vector<std::string> words, bool start) {
    return openOn(gameName, fixtureBundle(document), "a", std::move(words), "spell", start);
}

LetterBlockGame& SpellingFixture::open(const std::string& gameName, const BlockArt& art,
                                       std::vector<std::string> words, bool start) {
    return openOn<LetterBlockGame>(gameName, fixtureBundle(letterBlockBundle(art)), "a", std::move(words),
                                   "spell", start);
}

Spelling_Rocket& SpellingFixture::openRocket(std::vector<std::string> words, const RocketArt& art,
                                             bool start) {
    return openOn<Spelling_Rocket>("Spelling_Rocket", fixtureBundle(rocketBundle(art)), "a", std::move(words),
                                   "spell", start);
}

// Takes the first match in the order of `pieces()`, so a doubled letter gives one piece at a time.
// `game()` casts to a reference, which throws if the open game is not a letter-block game.
rt::ClipPtr SpellingFixture::pieceWith(const std::string& letter) {
    for (const auto& p : game().pieces())
        if (p->visible() && game().canPick(p) && bundle::textOf(p) == letter) return p;
    return nullptr;
}

rt::ClipPtr SpellingFixture::pieceWithout(const std::string& letter) {
    for (const auto& p : game().pieces())
        if (p->visible() && game().canPick(p) && bundle::textOf(p) != letter) return p;
    return nullptr;
}

void SpellingFixture::dropOn(const rt::ClipPtr& piece, rt::Point to) {
    auto a = app();
    play::steeredDrag(a, *piece, *piece, to);
}

// Needs a letter still to place: with "cat" and one letter placed, index 1 asks for "a". A failed
// assertion leaves only this helper, and the calling test runs on.
void SpellingFixture::placeNext() {
    const auto& g = game();
    auto p = pieceWith(std::string(1, g.word()[g.placed()]));
    ASSERT_TRUE(p);
    dropOn(p, centre(*g.nextBlock()));
}

int SpellingFixture::wrongSounds() const {
    return countOf(*this, GeneralSounds::kWrong, 3);
}

int SpellingFixture::chimes() const {
    // The star chimes are two of the right sounds' files.
    return countOf(*this, GeneralSounds::kStarChime, 2);
}

int SpellingFixture::eatingSounds() const {
    return countOf(*this, GeneralSounds::kEating, 2);
}

// Star chimes raise this count too, because their files are among these three.
int SpellingFixture::rightSounds() const {
    return countOf(*this, GeneralSounds::kRight, 3);
}

int SpellingFixture::soundsStarted() const {
    return static_cast<int>(t.runtime.mixer.startedLabels().size());
}

// Empty both when no game is open and when the game has no character, so it can be polled after a
// game has closed.
std::string SpellingFixture::label() {
    auto ch = hasGame() ? game().character() : nullptr;
    return ch ? ch->currentLabel() : std::string();
}

}  // namespace gametest
