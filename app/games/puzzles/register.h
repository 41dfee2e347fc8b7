#pragma once

#include <set>
#include <string>

class GameRegistry;

// The puzzles games, each under its name in the path data.
void registerPuzzlesGames(GameRegistry& registry);
// The names registerPuzzlesGames() adds.
std::set<std::string> puzzlesGameNames();
