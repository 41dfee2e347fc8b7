#pragma once

#include <set>
#include <string>

class GameRegistry;

// The letter sound games, each under its name in the path data.
void registerLetterSoundGames(GameRegistry& registry);
// The names registerLetterSoundGames() adds.
std::set<std::string> letterSoundGameNames();
