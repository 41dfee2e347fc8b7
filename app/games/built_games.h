#pragma once

#include <set>
#include <string>
#include <vector>

class GameRegistry;

// One family of games and its register (app/games/<family>/register.h).
struct GameFamily {
    const char* folder;
    void (*registerGames)(GameRegistry&);
    std::set<std::string> (*names)();
};

// Every family, once each.
const std::vector<GameFamily>& gameFamilies();

// Every family's games. Called once when the context first asks for its registry.
void registerBuiltGames(GameRegistry& registry);
