#pragma once

#include <cstdint>
#include <functional>
#include <string>

class AppContext;

// A sound id held by its caller. Ids count per sound manager, and leaving a game replaces the manager,
// so an id is only ever stopped on the manager that handed it out; once stopped it is forgotten.
class KeptSound {
  public:
    int play(AppContext& ctx, const std::string& path, int times = 1, std::function<void()> callBack = {});
    void stop(AppContext& ctx);
    // Forgets the id without stopping anything.
    void drop() { id_ = 0, manager_ = 0; }
    int id() const { return id_; }

  private:
    int id_ = 0;
    std::uint64_t manager_ = 0;
};
