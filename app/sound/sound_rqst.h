#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "runtime/sound/mixer.h"

// One sound asked of the sound manager: a one-shot sound or the background track.
class SoundRqst {
  public:
    SoundRqst(int id, std::string path, int times, std::function<void()> callBack)
        : id(id), path(std::move(path)), times(times), callBack(std::move(callBack)) {}

    int id = 0;
    double playPosition = 0;
    std::string path;
    int times = 1;
    std::function<void()> callBack;
    std::filesystem::path file;
    std::shared_ptr<const rt::SoundData> sound;
    rt::ChannelId channel = 0;
    bool stopped = false;  // never plays again
    bool paused = false;   // does not start; stays in the table

    // Empties the path, drops the callback and the sound, stops and drops the channel.
    void clean(rt::Mixer& mixer);
};
