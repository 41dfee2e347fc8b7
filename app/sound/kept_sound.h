#pragma once

#include <functional>
#include <string>

#include "runtime/core/owner.h"

class SoundManager;

// A sound id held by its caller. Ids count per sound manager, and leaving a game replaces the manager,
// so an id is only ever stopped on the manager that handed it out, while that manager stands; once
// stopped it is forgotten.
class KeptSound {
  public:
    int play(SoundManager& sound, const std::string& path, int times = 1,
             std::function<void()> callBack = {});
    void stop();
    // Forgets the id without stopping anything.
    void drop() { id_ = 0, manager_ = nullptr, life_.reset(); }
    int id() const { return id_; }

  private:
    int id_ = 0;
    SoundManager* manager_ = nullptr;
    // The manager's life: it ends when the manager is replaced or goes, so a dead one is never reached.
    rt::OwnerToken life_;
};
