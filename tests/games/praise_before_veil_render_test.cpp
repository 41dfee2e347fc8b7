// A character's speech bubble at a game's end, as it is drawn on the demo bundles: the child sees it
// whole, and its reaction has ended, before the last victory's veil darkens the scene over it.
#include <gtest/gtest.h>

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

// A clip between the text and the speaker that still plays: the reaction is not over.
bool inPlayingClip(const rt::DisplayObject& text, const rt::DisplayObject& speaker) {
    for (auto* a = text.parent(); a && a != speaker.parent(); a = a->parent())
        if (auto* c = dynamic_cast<const rt::Clip*>(a); c && c->isPlaying() && c->totalFrames() > 1)
            return true;
    return false;
}

int countRgb(const rt::OffscreenCanvas& canvas, const rt::Rect& r, std::uint32_t rgb) {
    int n = 0;
    for (int y = std::max(0, int(r.y)); y < std::min(canvas.height(), int(r.bottom())); ++y)
        for (int x = std::max(0, int(r.x)); x < std::min(canvas.width(), int(r.right())); ++x)
            n += (canvas.pixel(x, y) & 0xffffffu) == rgb;
    return n;
}

constexpr double kSeenMs = 1000;  // the least time a bubble is on show before the veil
constexpr std::uint32_t kBubble = 0xffffff;

class PraiseBeforeVeilTest : public ::testing::TestWithParam<PraiseRow> {};

TEST_P(PraiseBeforeVeilTest, ItsLastBubbleWasSeenWholeAndItsReactionHasEnded) {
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
    std::vector<std::shared_ptr<rt::TextField>> texts;
    std::string lastText, lastDrawn;
    double lastShown = 0;
    rt::OffscreenCanvas canvas(int(row.width), int(row.height));
    bool victoryWas = false;
    int victories = 0;
    std::string problems, lastSeen;  // lastSeen: the text the speaker showed last before the last victory
    rt::Owner watch;
    d.t.runtime.stage->onEnterFrame(watch, [&] {
        const bool victory = d.ctx.victoryAnimHandler().clip() != nullptr;
        if (victory && !victoryWas) {
            ++victories;
            // Only the last victory counts: between rounds some characters loop a reaction on purpose.
            problems = lastDrawn;
            for (const auto& t : texts) {
                const double shown = d.t.runtime.now() - since[t.get()];
                if (shown < kSeenMs)
                    problems +=
                        "\n  \"" + t->text() + "\" shown for only " + std::to_string(int(shown)) + " ms";
                if (inPlayingClip(*t, *speaker))
                    problems += "\n  \"" + t->text() + "\" is in a reaction still playing";
            }
            lastSeen = lastText;
            lastText.clear();
            lastDrawn.clear();
        }
        victoryWas = victory;
        if (victory) return;
        std::vector<std::shared_ptr<rt::TextField>> now;
        shownTexts(speaker, now);
        std::map<const rt::TextField*, double> next;
        for (const auto& t : now) next[t.get()] = since.count(t.get()) ? since[t.get()] : d.t.runtime.now();
        since = std::move(next);
        texts = std::move(now);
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
    EXPECT_EQ(problems, "");
    game->removeAllStuff();
}

std::vector<PraiseRow> rows() {
    struct Game {
        const char *game, *bundle, *speaker;
    };
    const Game games[] = {
        {"CorrectSpelling_BearJump", "Set_1/CorrectSpelling_BearJump.bwb", "player"},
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
            out.push_back({g.game, g.bundle, g.speaker, w, h});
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

INSTANTIATE_TEST_SUITE_P(LastRound, PraiseBeforeVeilTest, ::testing::ValuesIn(rows()), rowName);

}  // namespace
}  // namespace gametest
