/*
 * Plays sounds by moving a frame position through each one and adding its samples to an output
 * buffer. Time passes either through advance(), without sound, or through render(), with it; both
 * use step(), so channels end by the same rules. One mutex guards the channels, volumes and
 * history, and completions are posted to the main queue only after it is released. Between ending
 * and running, a completion can still be cancelled through a flag shared with the queued call.
 */
#include "runtime/sound/mixer.h"

#include <algorithm>
#include <cmath>

namespace rt {
namespace {

constexpr double kFramesPerMs = SoundData::kRate / 1000.0;

// NaN fails both comparisons inside std::clamp and would come out unchanged, so it is turned into
// silence first.
float clampVolume(float v) {
    return std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f);
}

}  // namespace

Mixer::Mixer(MainQueue& queue) : queue_(queue) {}

ChannelId Mixer::play(std::shared_ptr<const SoundData> sound, std::string label, double startMs, int times,
                      OwnerToken owner, std::function<void()> onComplete) {
    // 0 repeats without end; a negative count plays once.
    if (times < 0) times = 1;
    std::vector<Finished> atOnce;
    ChannelId id = 0;
    {
        std::lock_guard lock(mutex_);
        id = nextId_++;
        forgetDrained();
        started_.push_back(label);
        if (started_.size() > kLabelHistory) started_.pop_front();

        const auto length = static_cast<std::int64_t>(sound ? sound->frames() : 0);
        // Compared in double first so that a huge start cannot overflow the conversion.
        const double startFrames = startMs > 0 ? startMs * kFramesPerMs : 0.0;
        // Rounding can reach the end: with 100 frames, a start of 99.6 becomes 100 and takes the
        // branch that completes at once. Past this point a channel's position is below its length,
        // which mixChannel() and moveOn() rely on.
        const auto start = startFrames < static_cast<double>(length) ? std::llround(startFrames) : length;
        auto cancelled = std::make_shared<std::atomic<bool>>(false);
        if (start >= length) {
            // Even a loop completes here: there is nothing to play, and repeating nothing would never end.
            if (onComplete) {
                // undrained_ holds the flag weakly; the queued call keeps it alive, so the entry
                // expires once that call is gone.
                undrained_[id] = cancelled;
                atOnce.push_back({0, id, std::move(owner), std::move(onComplete), std::move(cancelled)});
            }
        } else {
            // The count goes in twice: one copy runs down as passes finish, the other stays as
            // asked for active() to report.
            channels_.emplace(id, Channel{std::move(sound), std::move(label), start, times, times, 1.f,
                                          std::move(owner), std::move(onComplete), std::move(cancelled)});
        }
    }
    post(std::move(atOnce));
    return id;
}

// A channel still playing is erased along with its completion. One that has ended may have its
// completion waiting in the queue, so the flag is set to keep it from running. An unknown id does
// nothing.
void Mixer::stop(ChannelId id) {
    std::lock_guard lock(mutex_);
    if (channels_.erase(id)) return;
    auto it = undrained_.find(id);
    if (it == undrained_.end()) return;
    if (auto cancelled = it->second.lock()) *cancelled = true;
    undrained_.erase(it);
}

void Mixer::stopAll() {
    std::lock_guard lock(mutex_);
    channels_.clear();
    for (auto& [id, weak] : undrained_)
        if (auto cancelled = weak.lock()) *cancelled = true;
    undrained_.clear();
}

bool Mixer::playing(ChannelId id) const {
    std::lock_guard lock(mutex_);
    return channels_.count(id) != 0;
}

double Mixer::position(ChannelId id) const {
    std::lock_guard lock(mutex_);
    auto it = channels_.find(id);
    // Counts within the current pass, so it falls back when a sound repeats. An ended or unknown
    // channel gives 0.
    return it == channels_.end() ? 0.0 : static_cast<double>(it->second.pos) / kFramesPerMs;
}

void Mixer::setChannelVolume(ChannelId id, float volume) {
    std::lock_guard lock(mutex_);
    auto it = channels_.find(id);
    if (it != channels_.end()) it->second.volume = clampVolume(volume);
}

void Mixer::setVolume(float volume) {
    std::lock_guard lock(mutex_);
    volume_ = clampVolume(volume);
}

float Mixer::volume() const {
    std::lock_guard lock(mutex_);
    return volume_;
}

std::vector<ActiveSound> Mixer::active() const {
    std::lock_guard lock(mutex_);
    std::vector<ActiveSound> list;
    list.reserve(channels_.size());
    for (const auto& [id, ch] : channels_)
        list.push_back(
            {id, ch.label, static_cast<double>(ch.pos) / kFramesPerMs, ch.sound->lengthMs(), ch.times});
    return list;
}

std::vector<std::string> Mixer::startedLabels() const {
    std::lock_guard lock(mutex_);
    return {started_.begin(), started_.end()};
}

void Mixer::clearStartedLabels() {
    std::lock_guard lock(mutex_);
    started_.clear();
}

void Mixer::advance(double ms) {
    // Written this way round so that NaN is turned away too.
    if (!(ms > 0)) return;
    std::vector<Finished> finished;
    {
        std::lock_guard lock(mutex_);
        // Whole frames only, the remainder carried, so that many small steps land where one big one does.
        carryFrames_ = std::min(carryFrames_ + ms * kFramesPerMs, 1e15);
        // Rounding can leave a sum just short of a whole frame: ten steps of 0.1 add up to
        // 0.9999999999999999, which the small addition lifts to 1. The carry may then be a hair
        // below zero, and the next call evens it out.
        const double whole = std::floor(carryFrames_ + 1e-6);
        carryFrames_ -= whole;
        if (whole >= 1) finished = step(static_cast<std::int64_t>(whole), nullptr);
    }
    post(std::move(finished));
}

// The buffer must hold frames times SoundData::kChannels floats. It is zeroed first because
// mixChannel() adds to what is there.
void Mixer::render(float* out, std::size_t frames) {
    if (!out || frames == 0) return;
    const std::size_t samples = frames * SoundData::kChannels;
    std::fill(out, out + samples, 0.f);
    std::vector<Finished> finished;
    float gain = 1.f;
    {
        std::lock_guard lock(mutex_);
        finished = step(static_cast<std::int64_t>(frames), out);
        gain = volume_;
    }
    // Gain comes before the limit: two channels at 0.8 make 1.6, which a volume of 0.5 brings to
    // 0.8. Limiting first would give 0.5.
    for (std::size_t i = 0; i < samples; ++i) out[i] = std::clamp(out[i] * gain, -1.f, 1.f);
    post(std::move(finished));
}

// Moves every channel on and returns the completions due; the caller must hold the mutex. Without
// an output buffer, or at channel volume 0, nothing is mixed but time still passes.
std::vector<Mixer::Finished> Mixer::step(std::int64_t frames, float* out) {
    std::vector<Finished> finished;
    for (auto it = channels_.begin(); it != channels_.end();) {
        Channel& ch = it->second;
        if (out && ch.volume > 0) mixChannel(ch, frames, out);
        const auto offset = moveOn(ch, frames);
        if (offset < 0) {
            ++it;
            continue;
        }
        if (ch.onComplete) {
            // Registered while the lock is still held, so a stop() that comes before the
            // completion is posted can cancel it too.
            undrained_[it->first] = ch.cancelled;
            finished.push_back(
                {offset, it->first, std::move(ch.owner), std::move(ch.onComplete), std::move(ch.cancelled)});
        }
        it = channels_.erase(it);
    }
    // The map's order says nothing about time. Sorting by the frame where each sound ended posts
    // completions in the order they fell within this step, with equal frames ordered by id.
    std::sort(finished.begin(), finished.end(), [](const Finished& a, const Finished& b) {
        return a.offset != b.offset ? a.offset < b.offset : a.id < b.id;
    });
    return finished;
}

void Mixer::mixChannel(const Channel& ch, std::int64_t frames, float* out) {
    // Walks a copy of the channel's place; moveOn() then updates the real one by the same rules.
    const auto& samples = ch.sound->samples();
    const auto length = static_cast<std::int64_t>(ch.sound->frames());
    // Scales 16-bit samples to the range -1 to 1.
    const float gain = ch.volume / 32768.f;
    std::int64_t pos = ch.pos;
    int passes = ch.passesLeft;
    for (std::int64_t done = 0; done < frames;) {
        // Takes up to the end of the block or of the pass, whichever is nearer. The position is
        // below the length here, so at least one frame is taken and the loop ends.
        const auto take = std::min(frames - done, length - pos);
        const std::int16_t* src = samples.data() + pos * SoundData::kChannels;
        float* dst = out + done * SoundData::kChannels;
        for (std::int64_t i = 0; i < take * SoundData::kChannels; ++i)
            dst[i] += static_cast<float>(src[i]) * gain;
        done += take;
        pos += take;
        if (pos == length) {
            // The last pass leaves the rest of the block as it is. An endless sound has 0 passes,
            // matches neither test and just starts over.
            if (passes == 1) break;
            if (passes > 1) --passes;
            pos = 0;
        }
    }
}

// Returns the frame within this step at which the channel ended, or -1 if it plays on. With length
// 100, position 70 and 3 passes left, 250 frames end it at 30 + 200 = 230. With 150 frames, 120
// remain after the current pass, so one pass is left, at position 20.
std::int64_t Mixer::moveOn(Channel& ch, std::int64_t frames) {
    const auto length = static_cast<std::int64_t>(ch.sound->frames());
    const std::int64_t rest = length - ch.pos;  // of the current pass
    if (frames < rest) {
        ch.pos += frames;
        return -1;
    }
    const std::int64_t after = frames - rest;
    if (ch.passesLeft == 0) {
        ch.pos = after % length;
        return -1;
    }
    const std::int64_t owed = ch.passesLeft - 1;  // whole passes after the current one
    // Comparing whole passes first means owed * length is at most after, so the product cannot
    // overflow.
    if (after / length >= owed) return rest + owed * length;
    ch.passesLeft -= static_cast<int>(1 + after / length);
    ch.pos = after % length;
    return -1;
}

void Mixer::post(std::vector<Finished> finished) {
    // The flag is read when the queued call runs, not when it is posted, so a stop() in between
    // still counts.
    for (auto& f : finished)
        queue_.post(std::move(f.owner), [fn = std::move(f.onComplete), cancelled = std::move(f.cancelled)] {
            if (!*cancelled) fn();
        });
}

// Run at each play(), so entries whose completion has run or been discarded do not gather.
void Mixer::forgetDrained() {
    std::erase_if(undrained_, [](const auto& entry) { return entry.second.expired(); });
}

}  // namespace rt
