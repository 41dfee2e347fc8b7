/*
 * Ties each puzzle class to the string it is created under; the set of names comes from running
 * the same registration, so the two lists cannot drift apart.
 */
#include "app/games/puzzles/register.h"

#include "app/game/game_registry.h"
#include "app/games/puzzles/optional_memory_game.h"
#include "app/games/puzzles/optional_word_connect.h"
#include "app/games/puzzles/word_search.h"

// A new game of the family is one line here.
void registerPuzzlesGames(GameRegistry& registry) {
    registry.add<Optional_MemoryGame>("Optional_MemoryGame");
    registry.add<Optional_wordConnect>("Optional_wordConnect");
    registry.add<wordSearch>("wordSearch");
}

std::set<std::string> puzzlesGameNames() {
    return GameRegistry::namesOf(registerPuzzlesGames);
}
