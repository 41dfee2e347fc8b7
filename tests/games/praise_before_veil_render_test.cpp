// A character's speech bubble at each victory, as it is drawn on the demo bundles: the child sees it
// whole before the victory's veil darkens the scene over it, and at the last victory its reaction has
// ended. Between rounds some characters loop a reaction on purpose: there a bubble shown briefly counts
// as seen when the veil comes at the end of its pass, not in the middle of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/game/base_game.h"
#include "app/kit/victory_anim_handler.h"
#include "runtime/backends/sdl/offscreen.h"
#include "runtime/display/shape.h"
#include "tests/games/demo_entries.h"

namespace gametest {
namespace {

struct PraiseRow {
    std::string game, bundle;  // the bundle under GameSWFs/
    std::string speaker;       // the character's name in the bundle
    bool endsWithVictory;      // else "GameOver" follows the last round with no victory
    double width, height;
};

void PrintTo(const PraiseRow& r, std::ostream* os) {
    *os << r.bundle << " at " << r.width << "x" << r.height;
}

rt::ClipPtr findNamed(const rt::DisplayObjectPtr& o, const std::string& name) {
    if (!o) return nullptr;
    if (o->name() == name)
        if (auto c = std::dynamic_pointer_cast<rt::Clip>(o)) return c;
    if (auto c = std::dynamic_pointer_cast<rt::Container>(o))
        for (const auto& k : c->children())
            if (auto found = findNamed(k, name)) return found;
    return nullptr;
}

// The texts the speaker draws: every ancestor up to it visible and not faded out.
void shownTexts(const rt::DisplayObjectPtr& o, std::vector<std::shared_ptr<rt::TextField>>& out) {
    if (!o || !o->visible() || o->alpha() <= 0.01) return;
    if (auto t = std::dynamic_pointer_cast<rt::TextField>(o); t && !t->text().empty()) out.push_back(t);
    if (auto c = std::dynamic_pointer_cast<rt::Container>(o))
        for (const auto& k : c->children()) shownTexts(k, out);
}

// The innermost clip between the text and the speaker that still plays: the reaction is not over.
const rt::Clip* playingClip(const rt::DisplayObject& text, const rt::DisplayObject& speaker) {
    for (auto* a = text.parent(); a && a != speaker.parent(); a = a->parent())
        if (auto* c = dynamic_cast<const rt::Clip*>(a); c && c->isPlaying() && c->totalFrames() > 1) return c;
    return nullptr;
}

bool inPlayingClip(const rt::DisplayObject& text, const rt::DisplayObject& speaker) {
    return playingClip(text, speaker) != nullptr;
}

// The text's reaction has ended, or stands on the last frames of its pass (its last frame is where a
// pass ends).
bool atPassEnd(const rt::DisplayObject& text, const rt::DisplayObject& speaker) {
    const rt::Clip* c = playingClip(text, speaker);
    return !c || c->currentFrame() >= c->totalFrames() - 1;
}

int countRgb(const rt::OffscreenCanvas& canvas, const rt::Rect& r, std::uint32_t rgb) {
    int n = 0;
    for (int y = std::max(0, int(r.y)); y < std::min(canvas.height(), int(r.bottom())); ++y)
        for (int x = std::max(0, int(r.x)); x < std::min(canvas.width(), int(r.right())); ++x)
            n += (canvas.pixel(x, y) & 0xffffffu) == rgb;
    return n;
}

constexpr double kSeenMs = 1000;  // the least time a bubble is on show before the veil
// The victory's veil takes a few frames to load: a loop's next pass may show its bubble again meanwhile.
constexpr double kVeilLoadMs = 200;
constexpr std::uint32_t kBubble = 0xffffff;

class PraiseBeforeVeilTest : public ::testing::TestWithParam<PraiseRow> {};

TEST_P(PraiseBeforeVeilTest, EachBubbleWasSeenWholeAndAtTheEndItsReactionHasEnded) {
    const PraiseRow& row = GetParam();
    const auto entries = demoEntries({row.game});
    const DemoEntry* entry = nullptr;
    for (const auto& e : entries)
        if (e.bundle.size() >= row.bundle.size() &&
            e.bundle.compare(e.bundle.size() - row.bundle.size(), row.bundle.size(), row.bundle) == 0)
            entry = &e;
    if (!entry || !demoBundleBuilt(row.bundle)) GTEST_SKIP() << "no demo data";
    DemoApp d(entry->set, row.width, row.height);
    ASSERT_TRUE(d.loaded());
    auto game = d.openEntry(*entry);
    ASSERT_TRUE(game);
    auto speaker = findNamed(game->container(), row.speaker);
    ASSERT_TRUE(speaker) << "no " << row.speaker;

    // Each frame outside a victory: since when every text the speaker shows has stood, and what is wrong
    // with the drawing of the last one it showed. As each victory begins: whether that one was drawn
    // whole, and whether each text still shown has been on show long enough and its reaction is over.
    std::map<const rt::TextField*, double> since;
    std::map<const rt::TextField*, bool> passEnded;  // on the frame before, at the end of its pass
    std::map<std::string, double> wholePassEnd;      // when a text last went at the end of its pass
    std::vector<std::shared_ptr<rt::TextField>> texts;
    std::string lastText, lastDrawn;
    double lastShown = 0;
    rt::OffscreenCanvas canvas(int(row.width), int(row.height));
    bool victoryWas = false;
    int victories = 0;
    // At each victory what is wrong by the rule between rounds and by the rule at the end; until the game
    // ends each one might be the last, so a victory is judged between rounds once another follows it.
    std::string betweenRounds, loose, strict, lastSeen;  // lastSeen: the text shown last before the last
    rt::Owner watch;
    d.t.runtime.stage->onEnterFrame(watch, [&] {
        const bool victory = d.ctx.victoryAnimHandler().clip() != nullptr;
        if (victory && !victoryWas) {
            ++victories;
            betweenRounds += loose;
            const std::string at = "\n victory " + std::to_string(victories) + ":";
            loose = strict = "";
            for (const auto& t : texts) {
                const double shown = d.t.runtime.now() - since[t.get()];
                const std::string cut =
                    "\n  \"" + t->text() + "\" shown for only " + std::to_string(int(shown)) + " ms";
                if (shown < kSeenMs) strict += cut;
                const bool passJustEnded = wholePassEnd.count(t->text()) &&
                                           d.t.runtime.now() - wholePassEnd[t->text()] <= kVeilLoadMs;
                if (shown < kSeenMs && !passEnded[t.get()] && !passJustEnded)
                    loose += cut + ", in the middle of its pass";
                if (inPlayingClip(*t, *speaker))
                    strict += "\n  \"" + t->text() + "\" is in a reaction still playing";
            }
            if (!lastDrawn.empty() || !loose.empty()) loose = at + lastDrawn + loose;
            if (!lastDrawn.empty() || !strict.empty()) strict = at + lastDrawn + strict;
            lastSeen = lastText;
            lastText.clear();
            lastDrawn.clear();
        }
        victoryWas = victory;
        if (victory) return;
        std::vector<std::shared_ptr<rt::TextField>> now;
        shownTexts(speaker, now);
        for (const auto& t : texts)
            if (passEnded[t.get()] && std::find(now.begin(), now.end(), t) == now.end())
                wholePassEnd[t->text()] = d.t.runtime.now();
        std::map<const rt::TextField*, double> next;
        for (const auto& t : now) next[t.get()] = since.count(t.get()) ? since[t.get()] : d.t.runtime.now();
        since = std::move(next);
        texts = std::move(now);
        passEnded.clear();
        for (const auto& t : texts) passEnded[t.get()] = atPassEnd(*t, *speaker);
        if (texts.empty()) return;
        canvas.render(*d.t.runtime.stage);
        const auto& t = texts.back();
        lastText = t->text();
        lastShown = d.t.runtime.now() - since[t.get()];
        lastDrawn.clear();
        const rt::Rect r = t->parent()->boundsIn(nullptr);
        if (r.x < 0 || r.y < 0 || r.right() > row.width || r.bottom() > row.height)
            lastDrawn += "\n  \"" + lastText + "\" is not wholly on the stage";
        if (countRgb(canvas, r, kBubble) < 0.5 * r.width * r.height)
            lastDrawn += "\n  \"" + lastText + "\" is not drawn whole";
    });
    const PlayReport report = d.play(*game);
    ASSERT_TRUE(report.gameOver) << report.failure;
    ASSERT_GT(victories, 0);
    EXPECT_NE(lastSeen, "") << "the speaker showed no text before the last victory";
    if (!row.endsWithVictory) betweenRounds += loose;
    EXPECT_EQ(betweenRounds, "") << "between rounds";
    if (row.endsWithVictory) {
        EXPECT_EQ(strict, "") << "at the last victory";
    }
    game->removeAllStuff();
}

std::vector<PraiseRow> rows() {
    struct Game {
        const char *game, *bundle, *speaker;
        bool endsWithVictory = true;
    };
    const Game games[] = {
        {"CorrectSpelling_BearJump", "Set_1/CorrectSpelling_BearJump.bwb", "player"},
        {"CorrectSpelling_Panda", "Set_1/CorrectSpelling_Panda.bwb", "char"},
        {"CatapultFun_add", "Set_1/CatapultFun_add.bwb", "char", false},
        {"DancingMonster_add", "Set_1/DancingMonster_add.bwb", "char", false},
        {"Missing_CaterpillarAndEggs", "Set_1/Missing_Caterpillar.bwb", "char"},
        {"Missing_CaterpillarAndEggs", "Set_1/Missing_Eggs.bwb", "char"},
        {"Spell_CupcakeAndWoodlogAndDogbone", "Set_1/Spell_Cupcake.bwb", "char"},
        {"Spell_CupcakeAndWoodlogAndDogbone", "Set_1/Spell_Woodlog.bwb", "char"},
        {"Spell_CupcakeAndWoodlogAndDogbone", "Set_1/Spell_DogBone.bwb", "char"},
        {"Spell_BearcarAndPanda", "Set_1/Spell_Bearcar.bwb", "char"},
        {"Spell_BearcarAndPanda", "Set_1/Spell_panda.bwb", "char"},
        {"Missing_BottlesAndFlowersAndPineapples", "Set_1/Missing_Bottles.bwb", "char"},
        {"Missing_BottlesAndFlowersAndPineapples", "Set_1/Missing_FoxFlowers.bwb", "char"},
        {"Missing_BottlesAndFlowersAndPineapples", "Set_1/Missing_Pineapples.bwb", "char"},
        {"Rhyming_Cat", "Set_1/Rhyming_Cat.bwb", "animal"},
        {"Rhyming_DogBoat", "Set_1/Rhyming_DogBoat.bwb", "animal"},
        {"Rhyming_Monkeystones", "Set_1/Rhyming_Monkeystones.bwb", "animal"},
        {"Rhyming_BearUnderwater", "Set_1/Rhyming_BearUnderwater.bwb", "animal"},
        {"Rhyming_Bubbles", "Set_1/Rhyming_Bubbles.bwb", "animal"},
    };
    std::vector<PraiseRow> out;
    for (const auto& g : games)
        for (auto [w, h] : {std::pair{1280.0, 720.0}, {1280.0, 800.0}, {1024.0, 768.0}})
            out.push_back({g.game, g.bundle, g.speaker, g.endsWithVictory, w, h});
    return out;
}

std::string rowName(const ::testing::TestParamInfo<PraiseRow>& info) {
    std::string name = info.param.bundle.substr(info.param.bundle.find('/') + 1);
    name = name.substr(0, name.find('.')) + "_" + std::to_string(int(info.param.width)) + "x" +
           std::to_string(int(info.param.height));
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(EachVictory, PraiseBeforeVeilTest, ::testing::ValuesIn(rows()), rowName);

}  // namespace
}  // namespace gametest
