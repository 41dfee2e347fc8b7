/*
 * Maps normalized paths to decoded sounds behind one mutex. A load looks in the map, decodes on a
 * miss and stores the result only on success; removing an entry drops just the map's share, so a
 * sound held elsewhere stays alive.
 */
#include "runtime/sound/sound_cache.h"

namespace rt {

// Purely textual: "a//b/../c.mp3" and "a/c.mp3" share one entry, and no file needs to exist.
std::string SoundCache::key(const std::filesystem::path& file) {
    return file.lexically_normal().string();
}

DecodeResult SoundCache::load(const std::filesystem::path& file) {
    if (auto hit = find(file)) return {DecodeStatus::Ok, {}, std::move(hit)};
    // Decoded outside the lock: a long track must not hold up lookups of other sounds.
    auto result = decodeMp3File(file);
    if (!result.ok()) return result;
    std::lock_guard lock(mutex_);
    auto [it, inserted] = sounds_.emplace(key(file), result.data);
    // Another thread stored this path meanwhile; its data is returned so that both callers share
    // one copy.
    if (!inserted) result.data = it->second;
    return result;
}

std::shared_ptr<const SoundData> SoundCache::find(const std::filesystem::path& file) const {
    std::lock_guard lock(mutex_);
    auto it = sounds_.find(key(file));
    return it == sounds_.end() ? nullptr : it->second;
}

void SoundCache::evict(const std::filesystem::path& file) {
    std::lock_guard lock(mutex_);
    sounds_.erase(key(file));
}

void SoundCache::clear() {
    std::lock_guard lock(mutex_);
    sounds_.clear();
}

std::size_t SoundCache::size() const {
    std::lock_guard lock(mutex_);
    return sounds_.size();
}

}  // namespace rt
