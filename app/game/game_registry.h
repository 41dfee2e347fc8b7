#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class BaseGame;
struct GameKit;

namespace rt {
class Log;
}

// The games that can be played, by the name the path data gives them. Each family registers its own
// (app/games/<family>/register.h); a name nobody registered creates nothing.
class GameRegistry {
  public:
    using Factory = std::function<std::unique_ptr<BaseGame>(const GameKit&)>;

    // A refused registration is written to `log` when there is one, and kept in failures() either way.
    explicit GameRegistry(rt::Log* log = nullptr) : log_(log) {}

    // False, nothing kept, for a name the path data could never reach (empty, or holding a comma or a
    // space: entries join a chain's names with commas) or an empty factory. Adding a name again
    // replaces its factory.
    bool add(const std::string& name, Factory factory);
    template <typename Game>
    bool add(const std::string& name) {
        return add(name, [](const GameKit& kit) -> std::unique_ptr<BaseGame> {
            return std::make_unique<Game>(kit);
        });
    }
    bool has(const std::string& name) const { return factories_.count(name) != 0; }
    std::set<std::string> names() const;
    // One line per refused add, naming the game and why.
    const std::vector<std::string>& failures() const { return failures_; }
    // Forgets a game (or all): its name is then treated like an unknown one.
    void remove(const std::string& name) { factories_.erase(name); }
    void clear() { factories_.clear(); }
    // A fresh game, whose container is on the stage; nullptr for an unknown name, or when the game's
    // constructor throws (logged by the caller's guard).
    std::unique_ptr<BaseGame> create(const std::string& name, const GameKit& kit) const;

    // The names that `registerGames` adds, so that a family's list is its registration lines.
    static std::set<std::string> namesOf(void (*registerGames)(GameRegistry&));

  private:
    bool refuse(const std::string& name, const std::string& why);

    std::map<std::string, Factory> factories_;
    std::vector<std::string> failures_;
    rt::Log* log_;
};
