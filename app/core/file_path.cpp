/*
 * Ties data paths to resolved files and checks names taken from data before they are added to a
 * folder.
 */
#include "app/core/file_path.h"

bool FileHandle::exists() const {
    // With an error code passed in, a file system error gives false instead of an exception.
    std::error_code ec;
    return resolved_ && std::filesystem::is_regular_file(*resolved_, ec);
}

std::optional<std::string> FileHandle::read(std::size_t maxBytes) const {
    if (!resolved_) return std::nullopt;
    return rt::Files::readAll(*resolved_, maxBytes);
}

std::string FileHandle::address() const {
    return resolved_ ? resolved_->string() : dataPath_;
}

FileHandle FilePath::getFilePath(const rt::Files& files, const std::string& dataPath) {
    return FileHandle(dataPath, files.resolve(dataPath));
}

std::optional<std::string> FilePath::join(rt::Log& log, const std::string& folder, const std::string& name) {
    if (!rt::isSingleComponent(name)) {
        log.write("Refused file name from data: \"" + name + "\"");
        return std::nullopt;
    }
    // No separator is added, so the folder must end in its own slash.
    return folder + name;
}
