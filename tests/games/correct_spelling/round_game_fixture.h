#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/kit/victory_anim_handler.h"
#include "tests/games/correct_spelling/correct_spelling_fixture.h"

namespace gametest {

// A fixture for a game on the family's round helper (round(), busy()), opened by its registry name with
// its default words.
template <typename Game>
struct RoundGameFixture : CorrectSpellingFixture {
    RoundGameFixture(const char* name, std::vector<std::string> words)
        : name_(name), words_(std::move(words)) {}

    Game& g() { return game<Game>(); }
    Game& openGame(std::vector<std::string> list = {}, SpellingArt art = {}, bool start = true) {
        open(name_, art, list.empty() ? words_ : std::move(list), start);
        return g();
    }
    // As a child would wait: the choices stand still and take taps.
    bool ready() {
        for (std::size_t k = 0; k < g().round().shown(); ++k)
            if (t.runtime.tweens.isTweening(g().round().clip(k).get())) return false;
        return !g().busy() && g().round().takesTaps() && !ctx.victoryAnimHandler().showing();
    }
    void waitReady() {
        ASSERT_TRUE(runUntil([&] { return ready(); }));
    }
    rt::DisplayObjectPtr wrongChoice() {
        for (std::size_t k = 0; k < g().round().shown(); ++k)
            if (!g().round().isRight(g().round().text(k))) return g().round().clip(k);
        return nullptr;
    }

  private:
    const char* name_;
    std::vector<std::string> words_;
};

}  // namespace gametest
