/*
 * Plays a sight-word game to its end by the clips and state it exposes, giving wrong answers first
 * if the options ask for them, and reports what happened. play() picks one of three loops by the
 * game's type, and each loop waits for something to act on, acts, and checks that the game's
 * counter moved. A Session carries the shared deadline and knows when the game has ended or been
 * left. After every wait or input the loops ask it whether the game is gone before they read the
 * game again.
 */
#include "tests/games/sight_words/sight_words_player.h"

#include "app/core/app_context.h"
#include "app/core/bundle_children.h"
#include "app/game/game_manager.h"
#include "app/games/sight_words/sightword_apple_basket.h"
#include "app/games/sight_words/sightword_treasure_box.h"
#include "app/games/sight_words/sightwords_whacka_mole.h"
#include "app/kit/victory_anim_handler.h"

namespace gametest {

namespace {

// What every game's play needs: the end seen on the stage, and the game not touched once it is gone.
struct Session {
    // The deadline is set once, on the runtime's clock, and covers the whole play, not each wait.
    // The listener captures this, so a Session must stay where it was built.
    Session(TestApp& a, BaseGame& g, const PlayOptions& o)
        : app(a), game(g), deadline(a.runtime.now() + o.limitMs) {
        app.runtime.stage->addEventListener(BaseGame::GAME_OVER, owner, [this] { over = true; });
        // Remembers whether the manager runs this game. A game opened directly is never the
        // manager's current one, and without this flag it would look gone from the start.
        managed = app.ctx.gameManager().currentGame() == &game;
    }
    // The order matters: the first two tests don't read the game, only compare its address, so
    // removed() is not called on a game that has ended or that the manager has replaced.
    bool gone() const {
        return over || (managed && app.ctx.gameManager().currentGame() != &game) || game.removed();
    }
    bool calm() const { return game.started() && !app.ctx.victoryAnimHandler().showing(); }
    // True means ready or gone, false that the deadline passed. Callers therefore check gone()
    // after a true result, and gone() is tested first here so that ready() never looks into a game
    // that has left.
    bool wait(const std::function<bool()>& ready) {
        return play::waitUntil(
            app, [&] { return gone() || ready(); }, deadline);
    }
    // A failure already noted is kept. Leaving without a game over is a failure in itself.
    PlayReport& end(PlayReport& report) {
        report.gameOver = over;
        if (!over && report.failure.empty()) report.failure = "the game was left before its end";
        return report;
    }

    TestApp& app;
    BaseGame& game;
    double deadline;
    rt::Owner owner;
    bool over = false, managed = false;
};

void dragOnto(TestApp& app, const rt::DisplayObject& item, const rt::DisplayObject& target) {
    play::steeredDrag(app, item, item, rt::HeadlessDriver::centreOf(target));
}

PlayReport playBasket(Session& s, Sightword_AppleBasket& game, const PlayOptions& options) {
    PlayReport report;
    while (true) {
        // The right fruit alone is not enough: while the victory shows, or a fruit is held or
        // locked, a drag would not be taken.
        auto free = [&] {
            auto right = game.rightFruit();
            return s.calm() && right && right->visible() && game.itemFree(right) && !game.held();
        };
        if (!s.wait(free)) {
            report.failure = "round " + std::to_string(report.rounds + 1) + " never took a fruit";
            return report;
        }
        if (s.gone()) return s.end(report);
        auto right = game.rightFruit();
        if (report.rounds == 0 && report.wrong < options.wrongInFirstRound) {
            for (const auto& fruit : game.items())
                if (fruit != right) dragOnto(s.app, *fruit, *game.basket());
            ++report.wrong;
            continue;
        }
        const int done = game.roundsDone();
        dragOnto(s.app, *right, *game.basket());
        // If the game went during the drag, its counters are not read. The wait at the top of the
        // loop then returns at once and end() closes the report.
        if (s.gone()) continue;
        if (game.roundsDone() != done + 1) {
            report.failure =
                "the right fruit on the basket was not taken in round " + std::to_string(done + 1);
            return report;
        }
        ++report.rounds;
    }
}

PlayReport playChests(Session& s, Sightword_TreasureBox& game, const PlayOptions& options) {
    PlayReport report;
    // Gives the first gem that can be dragged now, or null while the victory shows, a gem is held
    // or none is free. It serves both as the condition to wait for and as the choice afterwards.
    auto freeGem = [&]() -> rt::ClipPtr {
        if (!s.calm() || game.held()) return nullptr;
        for (const auto& gem : game.gems())
            if (gem->visible() && game.itemFree(gem)) return gem;
        return nullptr;
    };
    int round = game.roundsDone();
    while (true) {
        if (!s.wait([&] { return freeGem() != nullptr; })) {
            report.failure = "round " + std::to_string(round + 1) + " never took a gem";
            return report;
        }
        if (s.gone()) return s.end(report);
        // A finished round is noticed here, when the next one offers a gem: roundsDone() going
        // from 0 to 1 adds one round to the report.
        if (game.roundsDone() != round) {
            report.rounds += game.roundsDone() - round;
            round = game.roundsDone();
        }
        auto gem = freeGem();
        const std::string word = game.wordOf(gem);
        const std::size_t home = game.label(0) == word ? 0 : 1;
        // A wrong drop needs a chest with another word. If both chests carried the gem's word,
        // either would be right and the gem is simply sorted.
        if (report.rounds == 0 && report.wrong < options.wrongInFirstRound && game.label(1 - home) != word) {
            dragOnto(s.app, *gem, *game.boxes()[1 - home]);
            ++report.wrong;
            continue;
        }
        const int sorted = game.sortedThisRound();
        dragOnto(s.app, *gem, *game.boxes()[home]);
        if (s.gone()) continue;
        if (game.sortedThisRound() != sorted + 1) {
            report.failure = "a gem dropped on the chest with its word was not taken";
            return report;
        }
        if (static_cast<std::size_t>(game.sortedThisRound()) == game.gems().size()) {
            // The round ends by itself 3000 ms later.
            if (!s.wait([&] { return game.roundsDone() != round; })) {
                report.failure = "no next round after round " + std::to_string(round + 1);
                return report;
            }
            // After the last round the game is gone and roundsDone() can't be asked, so that round
            // is counted here. Earlier rounds are left to the check at the top of the loop, so
            // none is counted twice.
            if (s.gone()) {
                ++report.rounds;
                return s.end(report);
            }
        }
    }
}

PlayReport playBears(Session& s, Sightwords_WhackaMole& game, const PlayOptions& options) {
    PlayReport report;
    bool wantWrong = options.wrongInFirstRound > 0;
    while (true) {
        // A bear that has come up a little, that the child would now aim at.
        auto aim = [&]() -> rt::ClipPtr {
            auto bear = game.popping();
            if (!s.calm() || !bear || !game.tappable(bear)) return nullptr;
            auto up = kit::childAs<rt::Clip>(bear, "up");
            // Waits until the bear is some way up: with 24 frames, 24 / 5 is 4 in whole numbers,
            // so it is aimed at from frame 6 on.
            if (!up || up->currentFrame() < 2 + up->totalFrames() / 5) return nullptr;
            const bool right = Sightwords_WhackaMole::shown(bear) == game.word();
            // While a wrong tap is wanted, bears showing the word are passed over; afterwards
            // those showing another word are. Null makes the wait go on to the next bear.
            if (right == (wantWrong && report.wrong < options.wrongInFirstRound)) return nullptr;
            return bear;
        };
        if (!s.wait([&] { return aim() != nullptr; })) {
            report.failure = "no bear to tap after " + std::to_string(report.rounds) + " hits";
            return report;
        }
        if (s.gone()) return s.end(report);
        auto bear = aim();
        auto up = kit::childAs<rt::Clip>(bear, "up");
        auto sign = kit::childAs<rt::DisplayObject>(up, kit::kText);
        const int hits = game.hits();
        // Read before the tap, because the tap can change the bear's frame and with it the sign.
        const bool showsWord = Sightwords_WhackaMole::shown(bear) == game.word();
        s.app.driver.tap(rt::HeadlessDriver::centreOf(sign ? *sign : *bear));
        s.app.driver.advanceFrames(1);
        if (s.gone()) continue;
        if (!showsWord) {
            // A bear tapped by mistake must stop taking taps, or a second tap on it would count
            // again.
            if (game.tappable(bear)) {
                report.failure = "a tapped bear was still tappable";
                return report;
            }
            ++report.wrong;
            wantWrong = false;
            continue;
        }
        if (game.hits() != hits + 1) {
            report.failure = "a bear showing the word was not hit";
            return report;
        }
        // In this game a round is one hit, so the report's rounds equal the bears hit with the
        // right word.
        ++report.rounds;
    }
}

}  // namespace

bool SightWordsPlayer::accepts(const BaseGame& game) {
    return dynamic_cast<const SightWordSorting*>(&game) || dynamic_cast<const Sightwords_WhackaMole*>(&game);
}

PlayReport SightWordsPlayer::play(TestApp& app, BaseGame& game, const PlayOptions& options) {
    Session s(app, game, options);
    if (auto* basket = dynamic_cast<Sightword_AppleBasket*>(&game)) return playBasket(s, *basket, options);
    if (auto* chests = dynamic_cast<Sightword_TreasureBox*>(&game)) return playChests(s, *chests, options);
    // The cast to a reference throws std::bad_cast for a game of another type, so call accepts()
    // first. Another kind of SightWordSorting would pass accepts() and needs its own branch above.
    return playBears(s, dynamic_cast<Sightwords_WhackaMole&>(game), options);
}

}  // namespace gametest
