#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/sound/sound_rqst.h"
#include "runtime/core/owner.h"

namespace rt {
class Runtime;
}  // namespace rt

// One-shot sounds by path with ids 1, 2, 3, ... and one looping background track gated by "appMusic".
// Reached through AppContext::soundManager(); AppContext::destroySoundManager() replaces it.
class SoundManager {
  public:
    // `musicRecord`: the record "appMusic" as opened, shared by every manager of the run (nullopt until
    // opened); it outlives the manager.
    SoundManager(rt::Runtime& rt, std::optional<nlohmann::json>& musicRecord);
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // `path`: a data path or a file handle's address. A missing or undecodable file calls back (at once
    // when missing) so that whoever waits for the sound goes on; 0 and 1 `times` both play once.
    int playSound(const std::string& path, int times = 1, std::function<void()> callBack = {});
    void stopSound(int id);
    void pauseSound(int id);
    void stopAllSound();
    // Every one-shot sound but those named.
    void stopAllSoundBut(std::initializer_list<int> keep);
    // Stops every one-shot sound (none calls back) and the background track; used by the context.
    void destroy();
    // Runs `fn` once no one-shot sound whose path begins with `folder` is asked for or playing: at once
    // when none is, else when the last of them ends or is stopped by its id. Stopping every sound (the
    // game is left) drops the waits unrun, and so does the owner's teardown.
    void whenNoneUnder(const std::string& folder, rt::OwnerToken owner, std::function<void()> fn);

    void playBG(const std::string& path);
    void stopBG();
    void pauseBG();

    void initSoundObjects();
    bool GetBGSound() const;
    // Switches the music setting and saves it; switched on, `track` starts as the background track.
    void SetAppBGSound(const std::string& track);

    bool hasSound(int id) const { return table_.count(id) != 0; }
    std::size_t soundCount() const { return table_.size(); }
    int lastId() const { return lastId_; }
    double storedBGPosition() const { return bgPosition_; }
    bool bgPlaying() const;
    // Alive while this manager stands; it ends when the manager is destroyed.
    rt::OwnerToken life() const { return owner_.token(); }

    static constexpr const char* kMusicRecord = "appMusic";

  private:
    std::optional<std::filesystem::path> resolve(const std::string& path) const;
    void loaded(const std::shared_ptr<SoundRqst>& rq);
    void finished(const std::shared_ptr<SoundRqst>& rq);
    void runCallback(const std::function<void()>& fn);
    void playBGPass(const std::shared_ptr<SoundRqst>& rq, double start);
    void saveMusic(bool on);
    bool anyUnder(const std::string& folder) const;
    void wakeWaits();

    rt::Runtime& rt_;
    std::optional<nlohmann::json>& music_;
    rt::Owner owner_;
    std::map<int, std::shared_ptr<SoundRqst>> table_;
    int lastId_ = 0;
    std::shared_ptr<SoundRqst> bg_;
    struct Wait {
        std::string folder;
        rt::OwnerToken owner;
        std::function<void()> fn;
    };
    std::vector<Wait> waits_;
    double bgPosition_ = 0;
};
