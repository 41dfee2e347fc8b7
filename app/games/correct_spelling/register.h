#pragma once

#include <set>
#include <string>

class GameRegistry;

// The correct spelling games, each under its name in the path data.
void registerCorrectSpellingGames(GameRegistry& registry);
// The names registerCorrectSpellingGames() adds.
std::set<std::string> correctSpellingGameNames();
