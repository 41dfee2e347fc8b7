#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

class AppContext;
class BaseGame;

// The 26 game names that the path data may use, and the games built so far. A name outside the list,
// or one whose game is not built yet, creates nothing.
class GameRegistry {
  public:
    using Factory = std::function<std::unique_ptr<BaseGame>(AppContext&)>;
    static const std::array<const char*, 26> kNames;

    static bool isGameName(const std::string& name);

    // False (nothing kept) for a name outside the list. Adding a name again replaces its factory.
    bool add(const std::string& name, Factory factory);
    template <typename Game>
    bool add(const std::string& name) {
        return add(name,
                   [](AppContext& ctx) -> std::unique_ptr<BaseGame> { return std::make_unique<Game>(ctx); });
    }
    bool has(const std::string& name) const { return factories_.count(name) != 0; }
    // Forgets a game (or all): its name is then treated like an unknown one.
    void remove(const std::string& name) { factories_.erase(name); }
    void clear() { factories_.clear(); }
    // A fresh game, whose container is on the stage; nullptr for an unknown or unbuilt name, or when
    // the game's constructor throws (logged by the caller's guard).
    std::unique_ptr<BaseGame> create(const std::string& name, AppContext& ctx) const;

  private:
    std::map<std::string, Factory> factories_;
};

// Every game that is built: one line per game, `registry.add<Missing_Fishing>("Missing_Fishing");`.
// Called once when the context first asks for its registry.
void registerBuiltGames(GameRegistry& registry);
