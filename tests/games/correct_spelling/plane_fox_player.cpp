/*
 * Lets the generic test player finish the plane and the fox jump: seenIn() wraps a game's state in
 * callbacks, and playSpellingChoices() plays from those. The callbacks hold a plain pointer, so
 * the game must outlive the play.
 */
#include "tests/games/correct_spelling/plane_fox_player.h"

#include "app/games/correct_spelling/correct_spelling_plane.h"
#include "app/games/correct_spelling/sightwords_fox_jump.h"
#include "tests/games/correct_spelling/correct_spelling_player.h"

namespace gametest {

namespace {

template <typename Game>
SpellingChoices seenIn(Game* g, std::string (*text)(const rt::DisplayObjectPtr&)) {
    return {[g] { return !g->busy() && g->round().takesTaps(); }, [g] { return g->round().list(); }, text,
            [g] { return g->round().count(); }};
}

bool accepts(const BaseGame& game) {
    return dynamic_cast<const CorrectSpelling_Plane*>(&game) ||
           dynamic_cast<const Sightwords_FoxJump*>(&game);
}

PlayReport playToEnd(TestApp& app, BaseGame& base, const PlayOptions& options) {
    if (auto* plane = dynamic_cast<CorrectSpelling_Plane*>(&base))
        return playSpellingChoices(app, base, seenIn(plane, &CorrectSpelling_Plane::bubbleText), options);
    // Whatever is not the plane is taken as the fox, which relies on accepts() having admitted the
    // game; the two functions must name the same types.
    auto* fox = dynamic_cast<Sightwords_FoxJump*>(&base);
    return playSpellingChoices(app, base, seenIn(fox, &Sightwords_FoxJump::boxText), options);
}

}  // namespace

const Player kPlaneAndFoxJumpPlayer{&accepts, &playToEnd};

}  // namespace gametest
