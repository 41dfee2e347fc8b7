#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "runtime/core/log.h"
#include "runtime/core/main_queue.h"
#include "runtime/core/owner.h"

namespace rt {

// True when `name` can stand as one path component: not empty, no separator, not "." or "..".
bool isSingleComponent(const std::string& name);

// The read-only install folder that data paths ("Brimwick_Data/MusicFiles//Sfx/x.mp3") resolve
// against, and the app's private storage folder.
class Files {
  public:
    Files(std::filesystem::path installDir, std::filesystem::path storageDir, Log& log, MainQueue& queue);

    // A relative data path inside the install folder. A doubled slash is one separator; an absolute
    // path or a ".." component is refused (logged, nullopt).
    std::optional<std::filesystem::path> resolve(const std::string& dataPath) const;
    bool exists(const std::string& dataPath) const;

    // Reads a whole file; nullopt when it is missing, unreadable or larger than maxBytes.
    static std::optional<std::string> readAll(const std::filesystem::path& file, std::size_t maxBytes);

    // Reads a data file and hands its text (nullopt when it cannot be read) to `done` on a later tick.
    void readTextAsync(Owner& owner, const std::string& dataPath,
                       std::function<void(std::optional<std::string>)> done) const;

    // Test seam: told every data path asked for, to see which files a run reads.
    using Watch = std::function<void(const std::string& dataPath)>;
    void setWatch(Watch watch) { watch_ = std::move(watch); }

    const std::filesystem::path& installDir() const { return installDir_; }
    const std::filesystem::path& storageDir() const { return storageDir_; }

    static constexpr std::size_t kMaxTextBytes = 16 * 1024 * 1024;

  private:
    std::filesystem::path installDir_;
    std::filesystem::path storageDir_;
    Log& log_;
    MainQueue& queue_;
    Watch watch_;
};

}  // namespace rt
