/*
 * Stores factories by game name and builds games from them on request. Each check in add that
 * fails goes through one helper, which records the reason and returns false, so the check can
 * return its result directly.
 */
#include "app/game/game_registry.h"

#include "app/game/base_game.h"
#include "runtime/core/log.h"

bool GameRegistry::refuse(const std::string& name, const std::string& why) {
    failures_.push_back("Game registry: cannot add \"" + name + "\": " + why);
    if (log_) log_->write(failures_.back());
    return false;
}

bool GameRegistry::add(const std::string& name, Factory factory) {
    if (name.empty()) return refuse(name, "empty name");
    // Tabs and line breaks count as spaces here: "a\tb" is refused with the same message.
    if (name.find_first_of(", \t\r\n") != std::string::npos)
        return refuse(name, "a comma or space cannot stand in a game name");
    if (!factory) return refuse(name, "no factory");
    factories_[name] = std::move(factory);
    return true;
}

std::set<std::string> GameRegistry::names() const {
    std::set<std::string> out;
    for (const auto& [name, factory] : factories_) out.insert(name);
    return out;
}

std::unique_ptr<BaseGame> GameRegistry::create(const std::string& name, const GameKit& kit) const {
    auto it = factories_.find(name);
    if (it == factories_.end()) return nullptr;
    return it->second(kit);
}

std::set<std::string> GameRegistry::namesOf(void (*registerGames)(GameRegistry&)) {
    // A registry without a log, gone after the call; a refused name is simply absent from the
    // result.
    GameRegistry scratch;
    registerGames(scratch);
    return scratch.names();
}
