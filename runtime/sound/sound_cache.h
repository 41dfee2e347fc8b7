#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "runtime/sound/decoder.h"
#include "runtime/sound/sound_data.h"

namespace rt {

// Decodes each sound file once. Only decoded data is kept: a failed path is looked at again on the next
// load, so a file installed (or repaired) later is picked up. Safe from any thread, so a loader may
// warm it up; two threads loading the same new path at once may both decode it, and the first to
// finish wins.
class SoundCache {
  public:
    DecodeResult load(const std::filesystem::path& file);
    // The decoded data if `file` was loaded before; nullptr otherwise. Never touches the disk.
    std::shared_ptr<const SoundData> find(const std::filesystem::path& file) const;
    void evict(const std::filesystem::path& file);
    void clear();
    std::size_t size() const;

  private:
    static std::string key(const std::filesystem::path& file);

    mutable std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<const SoundData>> sounds_;
};

}  // namespace rt
