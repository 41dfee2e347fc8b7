/*
 * Plays a missing-letter game to its end by reading the stage as it stands. In a loop it waits
 * until a round is ready, makes the wrong drops asked for, drags the target to the gap and waits
 * for the round number to change. The clips are looked up again before each drag, and the loop
 * ends when the session or a failed check says so.
 */
#include "tests/games/missing_letter/missing_letter_player.h"

#include "app/games/missing_letter/missing_letter_game.h"
#include "tests/games/play_session.h"

namespace gametest {

namespace {

using play::Session;

constexpr int kMostClips = 32;

struct Round {
    rt::DisplayObject* gap = nullptr;
    rt::DisplayObject* target = nullptr;
    rt::DisplayObject* other = nullptr;
};

// A clip without a txt field gives "", which differs from the " " of a blank slot, so it is not
// taken for the gap.
std::string shown(const rt::DisplayObject* clip) {
    auto* c = dynamic_cast<const rt::Container*>(clip);
    auto field = c ? std::dynamic_pointer_cast<rt::TextField>(c->getChildByName("txt")) : nullptr;
    return field ? field->text() : std::string();
}

const rt::DisplayObject& partThatCounts(const rt::DisplayObject& clip) {
    auto* c = dynamic_cast<const rt::Container*>(&clip);
    auto hit = c ? c->getChildByName("hitArea") : nullptr;
    return hit ? *hit : clip;
}

bool takesInput(const rt::DisplayObject* o) {
    return o && o->hasListeners(rt::PointerType::Down);
}

// What is on screen now; a round is ready when the gap stands still and the target takes a touch.
Round look(TestApp& app, const std::string& target) {
    Round r;
    // Numbers may be missing, since the slots start at 0 in one game and at 1 in the other.
    for (int i = 0; i < kMostClips; ++i) {
        auto* slot = app.driver.find("GameContainer/mainAct/bg/Targetobj" + std::to_string(i));
        if (slot && shown(slot) == " ") r.gap = slot;
    }
    for (int i = 0; i < kMostClips; ++i) {
        auto* choice = app.driver.find("GameContainer/mainAct/bg/obj" + std::to_string(i));
        if (!choice || !takesInput(choice)) continue;
        if (shown(choice) == target)
            r.target = choice;
        else if (!r.other)
            r.other = choice;
    }
    return r;
}

PlayReport playToEnd(Session& s, MissingLetterGame& game, const PlayOptions& options) {
    TestApp& app = s.app;
    PlayReport report;
    // The tween check matters for a row that is still rising: a gap measured then would have moved
    // by the time of the release.
    auto ready = [&] {
        if (!s.calm()) return false;
        Round r = look(app, game.target());
        return r.gap && r.target && !app.runtime.tweens.isTweening(r.gap);
    };

    while (true) {
        if (!s.turn(report, ready, "round " + std::to_string(report.rounds + 1) + " never took input"))
            return report;
        Round r = look(app, game.target());
        // After a wrong drop the loop starts over and waits for the round to be ready again. With
        // no wrong letter on offer it goes straight to the target.
        if (report.rounds == 0 && report.wrong < options.wrongInFirstRound && r.other) {
            app.driver.drag(rt::HeadlessDriver::centreOf(partThatCounts(*r.other)),
                            rt::HeadlessDriver::centreOf(*r.gap));
            ++report.wrong;
            continue;
        }
        // Read before the drop, as the wait below looks for a change from this number.
        const int round = game.roundsBegun();
        play::steeredDrag(app, *r.target, partThatCounts(*r.target), rt::HeadlessDriver::centreOf(*r.gap));
        // The game may have ended during the drag and must not be asked anything then; the next
        // turn decides how the loop ends.
        if (s.gone()) continue;
        if (!game.solved()) {
            report.failure = "the target dropped on the gap was not taken in round " + std::to_string(round);
            return report;
        }
        ++report.rounds;
        // The next round (or the end) comes after the spell-out and the victory.
        if (!s.wait(
                report, [&] { return game.roundsBegun() != round; },
                "no next round after round " + std::to_string(round)))
            return report;
    }
}

}  // namespace

const Player kMissingLetterPlayer = play::playerOf<MissingLetterGame, &playToEnd>();

}  // namespace gametest
