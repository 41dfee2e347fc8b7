#pragma once

#include <set>
#include <string>

class GameRegistry;

// The sight words games, each under its name in the path data.
void registerSightWordsGames(GameRegistry& registry);
// The names registerSightWordsGames() adds.
std::set<std::string> sightWordsGameNames();
