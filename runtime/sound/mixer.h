#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "runtime/core/main_queue.h"
#include "runtime/core/owner.h"
#include "runtime/sound/sound_data.h"

namespace rt {

using ChannelId = std::uint64_t;

// One line of the "what is playing" listing.
struct ActiveSound {
    ChannelId id = 0;
    std::string label;
    double positionMs = 0;  // into the current pass
    double lengthMs = 0;
    int times = 1;  // as asked for; 0 loops forever
};

// Plays decoded sounds on channels. Exactly one driver moves it on: advance() on the virtual clock
// (headless), or render() from the audio device's thread. Completions are never run by the mixer: they
// are posted to the MainQueue, in the order the channels finished, and run at its next drain.
class Mixer {
  public:
    explicit Mixer(MainQueue& queue);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Plays `times` passes in a row (0 loops forever and never completes; below 0 counts as 1), the
    // first starting `startMs` into the sound. A start at or past the end (or an empty sound) plays
    // nothing and completes at the next drain. `onComplete` may be empty.
    ChannelId play(std::shared_ptr<const SoundData> sound, std::string label, double startMs, int times,
                   OwnerToken owner, std::function<void()> onComplete);

    // Ends a channel without completing it; a completion posted but not yet drained is dropped too.
    void stop(ChannelId id);
    void stopAll();

    bool playing(ChannelId id) const;
    // Milliseconds into the current pass; 0 for a channel that is not playing.
    double position(ChannelId id) const;
    void setChannelVolume(ChannelId id, float volume);
    // 0 mutes; sounds go on advancing while muted.
    void setVolume(float volume);
    float volume() const;

    // Ordered by channel id.
    std::vector<ActiveSound> active() const;
    // Labels of recent play() calls, oldest first (the last kLabelHistory).
    std::vector<std::string> startedLabels() const;
    void clearStartedLabels();

    void advance(double ms);
    // Mixes `frames` interleaved stereo frames into `out` (overwritten, clamped to [-1, 1]).
    void render(float* out, std::size_t frames);

    static constexpr std::size_t kLabelHistory = 1024;

  private:
    using Cancelled = std::shared_ptr<std::atomic<bool>>;
    struct Channel {
        std::shared_ptr<const SoundData> sound;
        std::string label;
        std::int64_t pos = 0;  // frames into the current pass
        int passesLeft = 1;    // this one included; 0 = forever
        int times = 1;
        float volume = 1.f;
        OwnerToken owner;
        std::function<void()> onComplete;
        Cancelled cancelled;
    };
    struct Finished {
        std::int64_t offset;  // frames into the step
        ChannelId id;
        OwnerToken owner;
        std::function<void()> onComplete;
        Cancelled cancelled;
    };

    // Moves every channel `frames` on, mixing into `out` when given; the finished are returned unposted.
    std::vector<Finished> step(std::int64_t frames, float* out);
    static void mixChannel(const Channel& ch, std::int64_t frames, float* out);
    // Returns the offset at which the channel finishes within `frames`, or -1 if it goes on.
    static std::int64_t moveOn(Channel& ch, std::int64_t frames);
    void post(std::vector<Finished> finished);
    void forgetDrained();

    MainQueue& queue_;
    mutable std::mutex mutex_;
    std::map<ChannelId, Channel> channels_;
    // Finished channels whose completion may still wait in the queue, so that stop() can drop it.
    std::map<ChannelId, std::weak_ptr<std::atomic<bool>>> undrained_;
    std::deque<std::string> started_;
    ChannelId nextId_ = 1;
    float volume_ = 1.f;
    double carryFrames_ = 0;  // the fraction of a frame advance() has not moved yet
};

}  // namespace rt
