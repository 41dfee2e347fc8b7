/*
 * Plays a letter-sound game through its public state and simulated pointer input. The game's type
 * selects a set of closures, the Moves, and a single loop in playToEnd drives them, so the loop
 * itself knows nothing of balls, fish or vowel teams. The closures hold references to the app and
 * the game and must not be called once either is gone.
 */
#include "tests/games/letter_sound/letter_sound_player.h"

#include "app/core/bundle_children.h"
#include "app/games/letter_sound/missing_fishing.h"
#include "app/games/letter_sound/missing_push_the_crate.h"
#include "app/games/letter_sound/vowel_team_game.h"
#include "tests/games/play_session.h"

namespace gametest {

namespace {

using play::Session;

// What one kind of game offers the player in the running round.
struct Moves {
    // The round takes an answer now.
    std::function<bool()> ready;
    // Gives a wrong answer (false when the round has none to give) or the right one.
    std::function<bool()> wrong;
    // Takes the number of rounds already solved, so 0 in the first one, while `round` below
    // returns the game's own roundsBegun.
    std::function<void(int round)> right;
    std::function<bool()> solved;
    std::function<int()> round;
};

// The moves of a game whose choices are tapped: `find(right)` is a choice that takes a tap and shows
// the answer (or not).
template <typename Game>
Moves tapMoves(TestApp& app, Game& game, std::function<rt::DisplayObjectPtr(bool right)> find) {
    Moves m;
    // Asking for a right choice here is what lets `right` dereference find(true) without a check,
    // so `right` is to be called only when `ready` has just held.
    m.ready = [&game, find] { return !game.solved() && find(true) != nullptr; };
    m.wrong = [&app, find] {
        auto choice = find(false);
        if (choice) app.driver.tap(rt::HeadlessDriver::centreOf(*choice));
        return choice != nullptr;
    };
    m.right = [&app, find](int) { app.driver.tap(rt::HeadlessDriver::centreOf(*find(true))); };
    m.solved = [&game] { return game.solved(); };
    m.round = [&game] { return game.roundsBegun(); };
    return m;
}

// A clip and its enabled flag share the index i. Comparing the text match with `right` serves both
// searches: for grapheme "a_e", a clip reading "ai" gives false, which equals `right` only when a
// wrong choice is wanted.
Moves vowelMoves(TestApp& app, VowelTeamGame& game) {
    return tapMoves(app, game, [&game](bool right) -> rt::DisplayObjectPtr {
        const auto& clips = game.choiceClips();
        for (std::size_t i = 0; i < clips.size(); ++i)
            if (clips[i]->visible() && game.choiceEnabled(i) &&
                (bundle::textOf(clips[i]) == game.grapheme()) == right)
                return clips[i];
        return nullptr;
    });
}

Moves crateMoves(TestApp& app, Missing_PushTheCrate& game) {
    return tapMoves(app, game, [&game](bool right) -> rt::DisplayObjectPtr {
        const auto& balls = game.balls();
        for (std::size_t i = 0; i < balls.size(); ++i)
            if (balls[i]->visible() && game.ballEnabled(i) &&
                (Missing_PushTheCrate::ballText(balls[i]) == game.target()) == right)
                return balls[i];
        return nullptr;
    });
}

// Odd rounds drag the hook onto the fish, even ones tap it.
Moves fishingMoves(TestApp& app, Missing_Fishing& game) {
    auto find = [&game](bool right) -> rt::DisplayObjectPtr {
        for (const auto& fish : game.roundFish())
            if (fish->visible() && game.fishTappable(fish) &&
                (Missing_Fishing::fishText(fish) == game.target()) == right)
                return fish;
        return nullptr;
    };
    Moves m = tapMoves(app, game, find);
    // Replaces the tap version, since a catch also needs the hook to be free to grab.
    m.ready = [&game, find] { return !game.solved() && game.canGrab() && find(true) != nullptr; };
    m.right = [&app, &game, find](int round) {
        auto fish = find(true);
        // The count starts at 0, so the first round drags, the second taps and the third drags
        // again.
        if (round % 2 == 0)
            play::steeredDrag(app, *game.hook(), *game.hook(), rt::HeadlessDriver::centreOf(*fish));
        else
            app.driver.tap(rt::HeadlessDriver::centreOf(*fish));
    };
    return m;
}

// Must name the same types as the casts in playToEnd. A game accepted here but given no moves
// there would leave the std::functions empty, and calling one throws.
bool accepts(const BaseGame& game) {
    return dynamic_cast<const VowelTeamGame*>(&game) || dynamic_cast<const Missing_PushTheCrate*>(&game) ||
           dynamic_cast<const Missing_Fishing*>(&game);
}

PlayReport playToEnd(TestApp& app, BaseGame& base, const PlayOptions& options) {
    PlayReport report;
    Moves moves;
    if (auto* vowel = dynamic_cast<VowelTeamGame*>(&base)) moves = vowelMoves(app, *vowel);
    if (auto* crate = dynamic_cast<Missing_PushTheCrate*>(&base)) moves = crateMoves(app, *crate);
    if (auto* fishing = dynamic_cast<Missing_Fishing*>(&base)) moves = fishingMoves(app, *fishing);
    Session s(app, base, options);
    auto ready = [&] { return s.calm() && moves.ready(); };

    while (true) {
        if (!s.turn(report, ready, "round " + std::to_string(report.rounds + 1) + " never took input"))
            return report;
        // moves.wrong() does the tapping, so it stands last and runs only while wrong answers are
        // still owed. With two asked for, two passes tap a wrong choice, each after a fresh wait
        // for input, and the third gives the right answer.
        if (report.rounds == 0 && report.wrong < options.wrongInFirstRound && moves.wrong()) {
            ++report.wrong;
            continue;
        }
        // Read before the answer is given, as the wait for the next round compares against it.
        const int round = moves.round();
        moves.right(report.rounds);
        if (!s.gone() &&
            !s.wait(report, moves.solved, "the right answer was not taken in round " + std::to_string(round)))
            return report;
        // Counted before waiting for the next round, so the last round is included although no
        // other follows it.
        ++report.rounds;
        // The next round (or the end) comes after the spell-out and the victory.
        if (!s.wait(
                report, [&] { return moves.round() != round; },
                "no next round after round " + std::to_string(round)))
            return report;
    }
}

}  // namespace

const Player kLetterSoundPlayer{&accepts, &playToEnd};

}  // namespace gametest
