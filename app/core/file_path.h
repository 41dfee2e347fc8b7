#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "runtime/core/log.h"
#include "runtime/storage/files.h"

// A resolved data file of the read-only install folder.
class FileHandle {
  public:
    FileHandle() = default;
    FileHandle(std::string dataPath, std::optional<std::filesystem::path> resolved)
        : dataPath_(std::move(dataPath)), resolved_(std::move(resolved)) {}

    bool exists() const;
    std::optional<std::string> read(std::size_t maxBytes = rt::Files::kMaxTextBytes) const;
    // The absolute file name; the data path as given when it could not be resolved.
    std::string address() const;
    const std::optional<std::filesystem::path>& path() const { return resolved_; }
    const std::string& dataPath() const { return dataPath_; }

  private:
    std::string dataPath_;
    std::optional<std::filesystem::path> resolved_;
};

class FilePath {
  public:
    static FileHandle getFilePath(const rt::Files& files, const std::string& dataPath);

    // folder + name, when the name (taken from data) is one path component; otherwise logged, nullopt.
    static std::optional<std::string> join(rt::Log& log, const std::string& folder, const std::string& name);
};
