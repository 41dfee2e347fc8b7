/*
 * Picks the player that can play a given game, hands it the whole play, and supplies the frame and
 * finger steps that players share. The table of players is searched in order and the first one
 * that accepts the game plays it, so where two accept the same game the earlier entry wins. When
 * no game is running or nobody accepts it, the report comes back with gameOver false and the
 * reason in failure.
 */
#include "tests/games/game_player.h"

#include "app/core/app_context.h"
#include "app/game/game_manager.h"
#include "tests/games/correct_spelling/bear_jump_player.h"
#include "tests/games/correct_spelling/correct_spelling_player.h"
#include "tests/games/correct_spelling/plane_fox_player.h"
#include "tests/games/letter_sound/letter_sound_player.h"
#include "tests/games/missing_letter/missing_letter_player.h"
#include "tests/games/puzzles/puzzle_players.h"
#include "tests/games/rhyming/rhyme_player.h"
#include "tests/games/sight_words/sight_words_player.h"
#include "tests/games/spelling/letter_block_player.h"
#include "tests/games/spelling/rocket_player.h"

namespace gametest {

namespace {

// One line a game family, as their players are written.
const Player* const kPlayers[] = {
    &kMissingLetterPlayer, &kLetterSoundPlayer, &kRhymePlayer,           &kCorrectSpellingPlayer,
    &kMemoryCardsPlayer,   &kWordConnectPlayer, &kWordSearchPlayer,      &kSightWordsPlayer,
    &kLetterBlockPlayer,   &kRocketPlayer,      &kPlaneAndFoxJumpPlayer, &kBearJumpPlayer,
};

}  // namespace

bool hasPlayer(const BaseGame& game) {
    for (const auto& p : kPlayers)
        if (p->accepts(game)) return true;
    return false;
}

PlayReport playToGameOver(TestApp& app, BaseGame& game, const PlayOptions& options) {
    for (const auto& p : kPlayers)
        if (p->accepts(game)) return p->play(app, game, options);
    PlayReport report;
    report.failure = "no player for this game";
    return report;
}

PlayReport playToGameOver(TestApp& app, const PlayOptions& options) {
    BaseGame* game = app.ctx.gameManager().currentGame();
    if (!game) {
        PlayReport report;
        report.failure = "no game is running";
        return report;
    }
    return playToGameOver(app, *game, options);
}

namespace play {

// The condition is tested before the clock, so one that already holds gives true without a frame,
// even past the deadline. deadlineMs is a reading of the runtime's clock, not a length of time: a
// wait of 500 ms is passed as now() + 500.
bool waitUntil(TestApp& app, const std::function<bool()>& done, double deadlineMs) {
    while (!done()) {
        if (app.runtime.now() > deadlineMs) return false;
        app.driver.advanceFrames(1);
    }
    return true;
}

void send(TestApp& app, rt::InputEvent::Kind kind, rt::Point at) {
    app.runtime.post({kind, at, 0});
    app.driver.advanceFrames(1);
}

void steeredDrag(TestApp& app, const rt::DisplayObject& grab, const rt::DisplayObject& part, rt::Point to,
                 int steps) {
    const rt::Point from = rt::HeadlessDriver::centreOf(grab);
    send(app, rt::InputEvent::Kind::PointerDown, from);
    // The clip may have jumped under the finger: aim with where it sits now.
    const rt::Point seen = rt::HeadlessDriver::centreOf(part);
    // Relies on the clip following the finger one for one from here on. With the press at (100,
    // 100), the part now at (110, 90) and the target (300, 200), the finger must end at (290,
    // 210).
    const rt::Point end{to.x - (seen.x - from.x), to.y - (seen.y - from.y)};
    for (int i = 1; i <= steps; ++i) {
        // Reaches exactly 1 on the last step, so the release comes where the last move already put
        // the clip.
        const double k = double(i) / steps;
        send(app, rt::InputEvent::Kind::PointerMove,
             {from.x + (end.x - from.x) * k, from.y + (end.y - from.y) * k});
    }
    send(app, rt::InputEvent::Kind::PointerUp, end);
}

}  // namespace play

}  // namespace gametest
