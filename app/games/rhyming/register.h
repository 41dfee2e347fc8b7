#pragma once

#include <set>
#include <string>

class GameRegistry;

// The rhyming games, each under its name in the path data.
void registerRhymingGames(GameRegistry& registry);
// The names registerRhymingGames() adds.
std::set<std::string> rhymingGameNames();
