// Where the first round's tutorial hand points, on the demo bundles, as the child sees it: a tapping hand
// on the piece that answers, a dragging hand from the right piece to its target.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/core/app_context.h"
#include "app/core/bundle_children.h"
#include "app/core/text.h"
#include "app/game/base_game.h"
#include "app/game/game_kit.h"
#include "app/game/game_registry.h"
#include "app/games/built_games.h"
#include "app/games/correct_spelling/correct_spelling_bear_jump.h"
#include "app/games/correct_spelling/correct_spelling_cat_motorboat.h"
#include "app/games/correct_spelling/correct_spelling_plane.h"
#include "app/games/correct_spelling/shooting_spelling_game.h"
#include "app/games/correct_spelling/sightwords_fox_jump.h"
#include "app/games/letter_sound/missing_fishing.h"
#include "app/games/letter_sound/missing_push_the_crate.h"
#include "app/games/letter_sound/vowel_team_game.h"
#include "app/games/missing_letter/missing_letter_game.h"
#include "app/games/puzzles/optional_memory_game.h"
#include "app/games/rhyming/rhyme_round.h"
#include "app/games/sight_words/sightword_apple_basket.h"
#include "app/games/sight_words/sightword_treasure_box.h"
#include "app/games/spelling/letter_block_game.h"
#include "app/games/spelling/spelling_rocket.h"
#include "app/kit/hand_tutorial.h"
#include "runtime/display/shape.h"
#include "tests/games/demo_entries.h"
#include "tests/support/demo_data.h"

namespace gametest {
namespace {

// What the hand must point at: the piece to tap or drag (or any of `others` that answer as well), and for
// a drag its target.
struct Answer {
    rt::DisplayObjectPtr piece, target;
    std::vector<rt::DisplayObjectPtr> others = {};
};

struct HandCase {
    const char* game;
    bool drag;
    std::function<Answer(BaseGame&)> answer;
    // The game's bundle, where its entries play it on several ("Missing_Eggs"); none: its first entry.
    const char* bundle = nullptr;

    std::string name() const { return bundle ? bundle : game; }
};

std::ostream& operator<<(std::ostream& os, const HandCase& c) {
    return os << c.name();
}

// The clip that holds the visible text field showing `text` under `root`: the part of a piece that carries
// its word or letter, not the whole piece with its pole or its shadow.
rt::DisplayObjectPtr textHolder(const rt::DisplayObjectPtr& root, const std::string& text) {
    auto box = std::dynamic_pointer_cast<rt::Container>(root);
    if (!box || !root->visible()) return nullptr;
    for (const auto& c : box->children()) {
        if (!c->visible()) continue;
        if (auto f = std::dynamic_pointer_cast<rt::TextField>(c); f && f->text() == text) return root;
        if (auto found = textHolder(c, text)) return found;
    }
    return nullptr;
}

template <class G>
G& as(BaseGame& g) {
    return dynamic_cast<G&>(g);
}

Answer rightOfRound(const CorrectSpellingRound& round) {
    return {round.rightClip(), nullptr};
}

Answer rhyme(BaseGame& g) {
    auto& round = as<RhymeRound>(g);
    const int right = round.dealt().lastRight;
    return {right < 0 ? nullptr : round.targetOf(static_cast<std::size_t>(right)), nullptr};
}

Answer vowelTeam(BaseGame& g) {
    auto& game = as<VowelTeamGame>(g);
    for (const auto& c : game.choiceClips())
        if (bundle::textOf(c) == game.grapheme()) return {c, nullptr};
    return {};
}

// The letter to drag onto the blank slot, which shows the blank look.
Answer missingLetter(BaseGame& g) {
    auto& game = as<MissingLetterGame>(g);
    Answer a;
    for (const auto& c : game.choiceClips())
        if (textHolder(c, game.target())) (a.piece ? a.others.push_back(c) : void(a.piece = c));
    for (const auto& slot : game.slots())
        if (slot->currentFrame() == 2) a.target = slot;
    return a;
}

// A piece with the word's first letter, onto the first block.
Answer letterBlocks(BaseGame& g) {
    auto& game = as<LetterBlockGame>(g);
    Answer a;
    const std::string first(1, game.word().empty() ? ' ' : game.word().front());
    for (const auto& piece : game.pieces())
        if (bundle::textOf(piece) == first) (a.piece ? a.others.push_back(piece) : void(a.piece = piece));
    if (!game.blocks().empty()) a.target = game.blocks().front();
    return a;
}

// A gem with the first chest's word, onto that chest.
Answer treasure(BaseGame& g) {
    auto& box = as<Sightword_TreasureBox>(g);
    Answer a;
    for (const auto& gem : box.gems())
        if (textHolder(gem, box.label(0))) (a.piece ? a.others.push_back(gem) : void(a.piece = gem));
    a.target = box.boxes()[0];
    return a;
}

const HandCase kCases[] = {
    {"CorrectSpelling_Panda", false,
     [](BaseGame& g) { return rightOfRound(as<ShootingSpellingGame>(g).round()); }},
    {"CorrectSpelling_FoxCatapult", false,
     [](BaseGame& g) { return rightOfRound(as<ShootingSpellingGame>(g).round()); }},
    {"CorrectSpelling_Plane", false,
     [](BaseGame& g) { return rightOfRound(as<CorrectSpelling_Plane>(g).round()); }},
    {"Sightwords_FoxJump", false,
     [](BaseGame& g) { return rightOfRound(as<Sightwords_FoxJump>(g).round()); }},
    {"CorrectSpelling_CatMotorboat", false,
     [](BaseGame& g) {
         auto& boat = as<CorrectSpelling_CatMotorboat>(g);
         for (const auto& flag : boat.flags())
             if (auto banner = textHolder(flag, text::lower(boat.word()))) return Answer{banner, nullptr};
         return Answer{};
     }},
    {"Missing_PushTheCrate", false,
     [](BaseGame& g) {
         auto& crate = as<Missing_PushTheCrate>(g);
         for (const auto& ball : crate.balls())
             if (auto inner = textHolder(ball, crate.target())) return Answer{inner, nullptr};
         return Answer{};
     }},
    {"Missing_Fishing", true,
     [](BaseGame& g) {
         auto& fishing = as<Missing_Fishing>(g);
         for (const auto& fish : fishing.roundFish())
             if (Missing_Fishing::fishText(fish) == fishing.target()) return Answer{fishing.hook(), fish};
         return Answer{fishing.hook(), nullptr};
     }},
    {"Spelling_Rocket", false,
     [](BaseGame& g) {
         auto& rocket = as<Spelling_Rocket>(g);
         return Answer{rocket.stars().empty() ? nullptr : rocket.stars().front(), nullptr};
     }},
    {"Sightword_AppleBasket", true,
     [](BaseGame& g) {
         auto& apples = as<Sightword_AppleBasket>(g);
         return Answer{apples.rightFruit(), apples.basket()};
     }},
    {"Sightword_TreasureBox", true, [](BaseGame& g) { return treasure(g); }},
    {"CorrectSpelling_BearJump", false,
     [](BaseGame& g) {
         auto& bear = as<CorrectSpelling_BearJump>(g);
         for (const auto& p : bear.platforms().clips())
             if (auto board = textHolder(p, text::lower(bear.word()))) return Answer{board, nullptr};
         return Answer{};
     }},
    {"CatapultFun_add", false, [](BaseGame& g) { return vowelTeam(g); }},
    {"DancingMonster_add", false, [](BaseGame& g) { return vowelTeam(g); }},
    {"Optional_MemoryGame", false,
     [](BaseGame& g) {
         // Any card starts a turn: the hand shows the first.
         auto& memory = as<Optional_MemoryGame>(g);
         for (const auto& card : memory.cards())
             if (card->name() == "o1") return Answer{card, nullptr};
         return Answer{};
     }},
    {"Rhyming_BearUnderwater", false, [](BaseGame& g) { return rhyme(g); }},
    {"Rhyming_Bubbles", false, [](BaseGame& g) { return rhyme(g); }},
    {"Rhyming_Cat", false, [](BaseGame& g) { return rhyme(g); }},
    {"Rhyming_DogBoat", false, [](BaseGame& g) { return rhyme(g); }},
    {"Rhyming_Monkeystones", false, [](BaseGame& g) { return rhyme(g); }},
    {"Missing_BottlesAndFlowersAndPineapples", true, [](BaseGame& g) { return missingLetter(g); },
     "Missing_Bottles"},
    {"Missing_BottlesAndFlowersAndPineapples", true, [](BaseGame& g) { return missingLetter(g); },
     "Missing_FoxFlowers"},
    {"Missing_BottlesAndFlowersAndPineapples", true, [](BaseGame& g) { return missingLetter(g); },
     "Missing_Pineapples"},
    {"Missing_CaterpillarAndEggs", true, [](BaseGame& g) { return missingLetter(g); }, "Missing_Caterpillar"},
    {"Missing_CaterpillarAndEggs", true, [](BaseGame& g) { return missingLetter(g); }, "Missing_Eggs"},
    {"Spell_CupcakeAndWoodlogAndDogbone", true, [](BaseGame& g) { return letterBlocks(g); }, "Spell_Cupcake"},
    {"Spell_CupcakeAndWoodlogAndDogbone", true, [](BaseGame& g) { return letterBlocks(g); }, "Spell_Woodlog"},
    {"Spell_CupcakeAndWoodlogAndDogbone", true, [](BaseGame& g) { return letterBlocks(g); }, "Spell_DogBone"},
    {"Spell_BearcarAndPanda", true, [](BaseGame& g) { return letterBlocks(g); }, "Spell_Bearcar"},
    {"Spell_BearcarAndPanda", true, [](BaseGame& g) { return letterBlocks(g); }, "Spell_panda"},
};

class TutorialHandTest : public ::testing::TestWithParam<HandCase> {};

rt::Rect onStage(const rt::DisplayObjectPtr& o) {
    return o->boundsIn(nullptr);
}

bool same(const rt::Rect& a, const rt::Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

std::string show(rt::Point p) {
    return "(" + std::to_string(int(p.x)) + ", " + std::to_string(int(p.y)) + ")";
}

std::string show(const rt::Rect& r) {
    return std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " + std::to_string(int(r.width)) +
           "x" + std::to_string(int(r.height));
}

// The entry a row plays: the game's first entry (of a chain when no entry plays it alone), on the row's
// bundle when it names one.
std::optional<DemoEntry> entryOf(const HandCase& c) {
    auto entries = demoEntries({c.game});
    if (entries.empty()) entries = demoEntries({c.game}, DemoChains::Every);
    if (c.bundle)
        std::erase_if(entries, [&](const DemoEntry& e) {
            return e.bundle.find(std::string("/") + c.bundle + rt::kBundleExtension) == std::string::npos;
        });
    if (entries.empty()) return std::nullopt;
    return entries.front();
}

// The entry's game made by the registry on a draw of `seed`, set up under the cover for as long as its
// transition keeps it there, then started and given up to 20 s to show its first round's hand.
std::unique_ptr<BaseGame> openFirstRound(DemoApp& d, const DemoEntry& e, std::uint64_t seed) {
    d.t.runtime.random.seed(seed);
    auto bundle = d.loadBundle(e.bundle);
    EXPECT_TRUE(bundle);
    if (!bundle) return nullptr;
    auto game = d.ctx.gameRegistry().create(e.game, GameKit(d.ctx));
    EXPECT_TRUE(game);
    if (!game) return nullptr;
    const int cover = d.coverFrames();
    EXPECT_GT(cover, 0);
    d.open(*game, e, bundle, cover);
    EXPECT_TRUE(game->started());
    for (int i = 0; i < 24 * 20 && !d.ctx.handTutorial().hand(); ++i) d.t.frames(1);
    return game;
}

// A game may show its hand only when the deal allows (the motorboat's, when the right flag stops first):
// this many draws are tried.
constexpr std::uint64_t kDraws = 12;

// The row's entry, first round; the hand is judged once the pieces it points at have come to rest.
TEST_P(TutorialHandTest, PointsAtTheFirstRoundsAnswer) {
    const HandCase& c = GetParam();
    const auto entry = entryOf(c);
    if (!entry || !demoBundleBuilt("Set_1/Spelling_Rocket.bwb"))
        GTEST_SKIP() << "no demo entry plays " << c.game;
    const DemoEntry& e = *entry;
    SCOPED_TRACE(e.trace());
    bool shown = false;
    for (std::uint64_t seed = 1; seed <= kDraws && !shown; ++seed) {
        DemoApp d(e.set);
        ASSERT_TRUE(d.loaded());
        auto game = openFirstRound(d, e, seed);
        ASSERT_TRUE(game);
        ASSERT_TRUE(game->started());
        auto& hands = d.ctx.handTutorial();
        if (!hands.hand()) continue;
        shown = true;
        SCOPED_TRACE("seed " + std::to_string(seed));

        const Answer a = c.answer(*game);
        ASSERT_TRUE(a.piece) << "no piece answers the first round";
        if (c.drag) {
            ASSERT_TRUE(a.target) << "no target for the drag";
        }
        // Rising or growing pieces settle first.
        std::vector<rt::DisplayObjectPtr> watched = a.others;
        watched.push_back(a.piece);
        if (a.target) watched.push_back(a.target);
        auto where = [&] {
            std::vector<rt::Rect> r;
            for (const auto& o : watched) r.push_back(onStage(o));
            return r;
        };
        auto last = where();
        for (int still = 0, i = 0; still < 6 && i < 24 * 5; ++i) {
            d.t.frames(1);
            const auto now = where();
            bool unmoved = true;
            for (std::size_t k = 0; k < now.size(); ++k) unmoved = unmoved && same(now[k], last[k]);
            still = unmoved ? still + 1 : 0;
            last = now;
        }
        ASSERT_TRUE(hands.hand()) << "the hand went before the child did anything";

        auto onAPiece = [&](rt::Point p) {
            bool on = onStage(a.piece).contains(p);
            for (const auto& o : a.others) on = on || onStage(o).contains(p);
            return on;
        };
        if (c.drag) {
            EXPECT_TRUE(onAPiece(hands.fromPos()))
                << "starts at " << show(hands.fromPos()) << ", the piece is at " << show(onStage(a.piece));
            EXPECT_TRUE(onStage(a.target).contains(hands.toPos()))
                << "ends at " << show(hands.toPos()) << ", the target is at " << show(onStage(a.target));
        } else {
            const auto& hand = hands.hand();
            const rt::Point at = hand->parent()->localToGlobal({hand->x(), hand->y()});
            EXPECT_TRUE(onAPiece(at))
                << "points at " << show(at) << ", the answer is at " << show(onStage(a.piece));
        }
    }
    EXPECT_TRUE(shown) << "no hand in the first round of " << kDraws << " draws";
}

INSTANTIATE_TEST_SUITE_P(EveryHand, TutorialHandTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HandCase>& info) { return info.param.name(); });

// The bytes of a bundle under the install folder; empty when it is not there.
std::string bundleBytes(const std::string& path) {
    std::ifstream in(rt::testing::demoInstall() / path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every game of the registry on every bundle the demo path data plays it on: one whose first round shows
// the hand has a row above that plays that bundle (or a copy of it, as a chain's sets hold), so no game's
// hand goes unchecked.
TEST(TutorialHandRows, EveryGameWhoseFirstRoundShowsTheHandHasARow) {
    if (!demoBundleBuilt("Set_1/Spelling_Rocket.bwb")) GTEST_SKIP() << "no demo game bundles";
    std::set<std::pair<std::string, std::string>> rows;
    for (const auto& c : kCases)
        if (const auto e = entryOf(c)) rows.insert({e->game, bundleBytes(e->bundle)});
    std::set<std::string> names;
    for (const auto& family : gameFamilies()) names.merge(family.names());
    std::set<std::pair<std::string, std::string>> played;
    std::string missing;
    for (const auto& e : demoEntries(names, DemoChains::Every)) {
        const std::string bytes = bundleBytes(e.bundle);
        if (bytes.empty() || !played.insert({e.game, e.bundle}).second || rows.count({e.game, bytes}))
            continue;
        SCOPED_TRACE(e.trace());
        bool shown = false;
        for (std::uint64_t seed = 1; seed <= kDraws && !shown; ++seed) {
            DemoApp d(e.set);
            ASSERT_TRUE(d.loaded());
            auto game = openFirstRound(d, e, seed);
            ASSERT_TRUE(game);
            shown = d.ctx.handTutorial().hand() != nullptr;
        }
        if (shown) missing += "\n  " + e.game + " on " + e.bundle;
    }
    EXPECT_FALSE(played.empty());
    EXPECT_EQ(missing, "") << "these show the tutorial hand and have no row in kCases";
}

}  // namespace
}  // namespace gametest
