#pragma once

#include <set>
#include <string>

class GameRegistry;

// The spelling games, each under its name in the path data.
void registerSpellingGames(GameRegistry& registry);
// The names registerSpellingGames() adds.
std::set<std::string> spellingGameNames();
