/*
 * Builds a history of sounds by comparing the mixer's active channels with the open entries at
 * every frame event. A channel seen before has its end moved on, one that has vanished is closed
 * as whole or cut, and a new one is added. Times are in milliseconds on the mixer's clock, one
 * frame behind the runtime's.
 */
#include "tests/games/sound_timeline.h"

#include <cstdio>
#include <map>

#include "app/core/app_data.h"

namespace gametest {

SoundTimeline::SoundTimeline(rt::Runtime& runtime) : runtime_(runtime) {
    runtime.stage->onEnterFrame(owner_, [this] { look(); });
}

void SoundTimeline::look() {
    // The frame event comes before the mixer moves on in a tick: the mixer stands where the last tick
    // left it.
    const double now = runtime_.now();
    // The first look has no earlier tick to date sounds by, so it only stores the time.
    const bool first = lastNow_ < 0;
    clock_ = lastNow_;
    lastNow_ = now;
    if (first) return;
    std::map<rt::ChannelId, const rt::ActiveSound*> playing;
    const auto active = runtime_.mixer.active();
    for (const auto& a : active) playing[a.id] = &a;
    for (auto& s : sounds_) {
        if (!s.open) continue;
        auto it = playing.find(s.id);
        if (it != playing.end()) {
            s.end = clock_;
            // Known channels are struck out, so what remains in the map is new.
            playing.erase(it);
            continue;
        }
        // Gone since the last look: whole if all of it fits before this look, else cut.
        s.open = false;
        // The half millisecond absorbs rounding. A sound due to end at 1620 and missed at clock
        // 1632 is whole and ends at 1620; missed at 1500 it is cut and keeps its last heard time.
        s.whole = s.fullEnd <= clock_ + 0.5;
        if (s.whole) s.end = s.fullEnd;
    }
    for (const auto& [id, a] : playing) {
        Sound s;
        s.id = id;
        s.label = a->label;
        // Found at clock 1016 with 10 ms played, a sound began at 1006.
        s.start = clock_ - a->positionMs;
        s.end = clock_;
        s.fullEnd = s.start + a->lengthMs * (a->times > 0 ? a->times : 1);
        sounds_.push_back(s);
    }
}

const SoundTimeline::Sound* SoundTimeline::first(const std::string& part, double from) const {
    for (const auto& s : sounds_)
        if (s.start >= from && s.label.find(part) != std::string::npos) return &s;
    return nullptr;
}

bool SoundTimeline::isWord(const std::string& label) {
    return label.rfind(AppData::WordSound, 0) == 0;
}

bool SoundTimeline::isInstruction(const std::string& label) {
    return label.rfind(AppData::InstructionSound, 0) == 0;
}

bool SoundTimeline::isPraise(const std::string& label) {
    for (const char* praise : AppData::AppreciationWords)
        if (label == std::string(AppData::OtherSound) + praise) return true;
    return false;
}

std::string SoundTimeline::describe(const Sound& s) {
    // Finds the last slash but one, to keep folder and file name; with fewer slashes the whole
    // label stays.
    const auto slash = s.label.rfind('/', s.label.rfind('/') - 1);
    char times[64];
    std::snprintf(times, sizeof times, " %.2f-%.2f s ", s.start / 1000, s.end / 1000);
    return s.label.substr(slash == std::string::npos ? 0 : slash + 1) + times +
           (s.open    ? "playing"
            : s.whole ? "whole"
                      : "cut");
}

}  // namespace gametest
