#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/kit/victory_anim_handler.h"
#include "tests/games/correct_spelling/correct_spelling_fixture.h"

namespace gametest {

// Waits and picks for a game on the family's round helper (round(), busy()), however it is opened.
template <typename Game>
struct RoundGameWatch : CorrectSpellingFixture {
    Game& g() { return game<Game>(); }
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
};

// The same, for a game opened by its registry name with its default words.
template <typename Game>
struct RoundGameFixture : RoundGameWatch<Game> {
    RoundGameFixture(const char* name, std::vector<std::string> words)
        : name_(name), words_(std::move(words)) {}

    Game& openGame(std::vector<std::string> list = {}, SpellingArt art = {}, bool start = true) {
        this->open(name_, art, list.empty() ? words_ : std::move(list), start);
        return this->g();
    }

  private:
    const char* name_;
    std::vector<std::string> words_;
};

}  // namespace gametest
