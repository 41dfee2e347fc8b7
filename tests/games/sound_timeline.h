#pragma once

#include <string>
#include <vector>

#include "runtime/core/owner.h"
#include "runtime/engine/runtime.h"

namespace gametest {

// What the mixer played, channel by channel, read every frame: when each sound began and ended on the
// mixer's own clock, and whether it ran to its end or was cut.
class SoundTimeline {
  public:
    struct Sound {
        rt::ChannelId id = 0;
        std::string label;
        double start = 0;
        // The end; for a cut sound the last moment it was heard.
        double end = 0;
        double fullEnd = 0;  // where it ends if played whole
        bool whole = false;  // ran to its end
        bool open = true;    // still playing at the last look
    };

    explicit SoundTimeline(rt::Runtime& runtime);
    SoundTimeline(const SoundTimeline&) = delete;
    SoundTimeline& operator=(const SoundTimeline&) = delete;

    const std::vector<Sound>& sounds() const { return sounds_; }
    // The mixer's clock at the last look.
    double clock() const { return clock_; }
    // The first sound whose label holds `part` and that began at or after `from`; null when none.
    const Sound* first(const std::string& part, double from = 0) const;

    // The kinds of voice the games speak.
    static bool isWord(const std::string& label);
    static bool isInstruction(const std::string& label);
    static bool isPraise(const std::string& label);
    static bool isVoice(const std::string& label) {
        return isWord(label) || isInstruction(label) || isPraise(label);
    }
    // "Word Sounds/cat.mp3 0.00-0.62 s whole"
    static std::string describe(const Sound& sound);

  private:
    void look();

    rt::Runtime& runtime_;
    rt::Owner owner_;
    std::vector<Sound> sounds_;
    double lastNow_ = -1;
    double clock_ = 0;
};

}  // namespace gametest
