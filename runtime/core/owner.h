#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

namespace rt {

// Shared between an Owner and every registration made for it, so that a registry can tell whether the
// owner is still there without the owner having to outlive the registry (or the other way round).
struct OwnerState {
    bool alive = true;
    std::uint64_t nextKey = 1;
    std::unordered_map<std::uint64_t, std::function<void()>> cancellers;
};

using OwnerToken = std::weak_ptr<OwnerState>;

inline bool isAlive(const OwnerToken& token) {
    auto state = token.lock();
    return state && state->alive;
}

// Everything an object registers (listeners, hooks, timers, tweens, load and sound callbacks) is
// registered for an Owner. teardown() cancels all of them at once; a callback whose owner is torn down
// never runs, even if its registry has not yet dropped it.
class Owner {
  public:
    Owner() : state_(std::make_shared<OwnerState>()) {}
    ~Owner() { teardown(); }
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;

    OwnerToken token() const { return state_; }
    bool alive() const { return state_->alive; }
    // Registrations still standing, so a test can see that a teardown left none.
    std::size_t registrations() const { return state_->cancellers.size(); }

    // Tears down and makes the owner usable again for fresh registrations.
    void reset() {
        teardown();
        state_ = std::make_shared<OwnerState>();
    }

    void teardown() {
        if (!state_->alive) return;
        state_->alive = false;
        auto cancellers = std::move(state_->cancellers);
        state_->cancellers.clear();
        for (auto& [key, cancel] : cancellers) cancel();
    }

    // For registries: remember how to cancel a registration; returns a key to forget it by.
    std::uint64_t adopt(std::function<void()> cancel) {
        if (!state_->alive) return 0;
        auto key = state_->nextKey++;
        state_->cancellers.emplace(key, std::move(cancel));
        return key;
    }

  private:
    std::shared_ptr<OwnerState> state_;
};

// Held by every registry, so that a canceller left with an owner that outlives the registry does nothing.
class Lifeline {
  public:
    std::weak_ptr<char> watch() const { return life_; }

  private:
    std::shared_ptr<char> life_ = std::make_shared<char>();
};

// Forgets a canceller once its registration has ended by itself (a timer fired, a tween completed).
inline void forgetRegistration(const OwnerToken& token, std::uint64_t key) {
    if (auto state = token.lock()) state->cancellers.erase(key);
}

}  // namespace rt
