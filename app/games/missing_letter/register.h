#pragma once

#include <set>
#include <string>

class GameRegistry;

// The missing letter games, each under its name in the path data.
void registerMissingLetterGames(GameRegistry& registry);
// The names registerMissingLetterGames() adds.
std::set<std::string> missingLetterGameNames();
