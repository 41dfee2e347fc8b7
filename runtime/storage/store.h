#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "runtime/core/log.h"

namespace rt {

// Named JSON records ("Brimwick", "appMusic", "RatingsDone", ...) kept as "<name>.json" in the app's
// storage folder. Every set reaches the disk before it returns and replaces the record atomically, so
// a crash or a full disk leaves either the old record or the new one, never half of either. A record
// that cannot be read is logged and treated as absent: the app then starts that part afresh.
class KeyValueStore {
  public:
    KeyValueStore(std::filesystem::path dir, Log& log);

    // nullopt when the record is absent (silently), unreadable or not JSON (logged). A record whose
    // content cannot be read (not JSON, nested too deep, too big) is renamed to
    // "<name>.json.unreadable" (then "-2", "-3", ...), so it reads as absent from then on and is not lost.
    // Never throws.
    std::optional<nlohmann::json> get(const std::string& name) const;

    // For a record that reads but has the wrong shape for its owner: kept aside as get() does with bad
    // content, and logged. False when there was no such record or it could not be moved.
    bool setAside(const std::string& name, const std::string& why);

    // Saves at once; false (old record untouched) when the value could not be saved. A value that cannot
    // be saved is logged each time; a disk that refuses saves (folder, write, sync, rename) is logged at
    // its first refusal only, until a save succeeds again.
    bool set(const std::string& name, const nlohmann::json& value);

    // Whether the last save that reached the disk failed there.
    bool savesFailing() const { return diskFailing_; }

    // True when no record of that name is left, whether there was one or not.
    bool remove(const std::string& name);

    // Test seam: runs once the new content is written and synced to the temporary file, just before it
    // replaces the record; returning false makes the save fail at that point.
    using BeforeRename = std::function<bool(const std::filesystem::path& temp)>;
    void setBeforeRename(BeforeRename hook) { beforeRename_ = std::move(hook); }

    // A record's content as get() reads it: nullopt with `why` set when it is too big, not JSON or
    // nested too deep. Touches no file, never throws.
    static std::optional<nlohmann::json> parse(std::string_view text, std::string& why);

    // A record name is one path component not starting with '.' (temporary files start with one).
    static bool isValidName(const std::string& name);

    const std::filesystem::path& dir() const { return dir_; }

    static constexpr std::size_t kMaxRecordBytes = 8 * 1024 * 1024;
    static constexpr int kMaxAsideCopies = 10;

  private:
    std::filesystem::path recordPath(const std::string& name) const;
    bool refuse(const std::string& name) const;
    // Renames the record out of the way; the text says where it went, for the log line.
    std::string moveAside(const std::string& name) const;
    bool writeTemp(const std::filesystem::path& temp, const std::string& text, std::string& why) const;
    void syncDir() const;

    std::filesystem::path dir_;
    Log& log_;
    BeforeRename beforeRename_;
    bool diskFailing_ = false;
};

}  // namespace rt
