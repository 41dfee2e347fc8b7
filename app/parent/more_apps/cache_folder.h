#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

// The more-apps cache in the storage folder: "DynamicMoreApps/", and inside it one folder per update
// ("set-<n>") holding that update's list and icons. The record names the folder in use, so that an
// update is committed by the record alone and a crash midway leaves the old folder whole.
//
// Every file is opened relative to folders opened without following symlinks, and written to a fresh
// temporary name (never an existing file) that is synced and renamed over the target, so a link
// planted in the cache is replaced, never followed.
class CacheFolder {
  public:
    explicit CacheFolder(std::filesystem::path storageDir);

    static constexpr const char* kRoot = "DynamicMoreApps";
    static constexpr const char* kListFile = "DynamicMoreApps.xml";

    // "set-<digits>".
    static bool isSetName(const std::string& name);

    // A new, empty set folder; nullopt (with `why`) when the cache cannot be made or is not a plain
    // folder.
    std::optional<std::string> newSet(std::string& why) const;
    // `file` is the list file or an icon name; `set` empty means the cache folder itself (records
    // written by builds before set folders).
    bool write(const std::string& set, const std::string& file, const std::string& bytes,
               std::string& why) const;
    std::optional<std::string> read(const std::string& set, const std::string& file, std::size_t maxBytes,
                                    std::string& why) const;
    // Removes every set folder but `keep` (empty: all of them), and stray temporary files.
    void removeSetsExcept(const std::string& keep) const;

  private:
    // An open folder under the cache, or -1; the caller closes it.
    int openFolder(const std::string& set, bool create, std::string& why) const;

    std::filesystem::path storageDir_;
};
