#include "runtime/storage/store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "runtime/core/json_text.h"
#include "runtime/storage/files.h"

namespace rt {

namespace fs = std::filesystem;

namespace {

std::string errnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

}  // namespace

KeyValueStore::KeyValueStore(fs::path dir, Log& log) : dir_(std::move(dir)), log_(log) {}

bool KeyValueStore::isValidName(const std::string& name) {
    return isSingleComponent(name) && name.front() != '.';
}

fs::path KeyValueStore::recordPath(const std::string& name) const {
    return dir_ / (name + ".json");
}

bool KeyValueStore::refuse(const std::string& name) const {
    log_.write("Store: refused record name \"" + name + "\"");
    return false;
}

std::optional<nlohmann::json> KeyValueStore::get(const std::string& name) const {
    if (!isValidName(name)) {
        refuse(name);
        return std::nullopt;
    }
    auto unreadable = [&](const std::string& why) -> std::optional<nlohmann::json> {
        log_.write("Store: record " + name + " unreadable: " + why);
        return std::nullopt;
    };
    // Bad content is moved out of the way rather than left for the next save to overwrite: the app
    // starts that part afresh, and the old bytes stay on disk for whoever can mend them.
    auto badContent = [&](const std::string& why) -> std::optional<nlohmann::json> {
        log_.write("Store: record " + name + " unreadable: " + why + moveAside(name));
        return std::nullopt;
    };
    try {
        const fs::path path = recordPath(name);
        std::error_code ec;
        const auto status = fs::status(path, ec);
        if (status.type() == fs::file_type::not_found) return std::nullopt;
        if (ec) return unreadable(ec.message());
        if (!fs::is_regular_file(status)) return unreadable("not a regular file");
        const auto size = fs::file_size(path, ec);
        if (ec) return unreadable(ec.message());
        if (size > kMaxRecordBytes) return badContent("too big (" + std::to_string(size) + " bytes)");
        auto text = Files::readAll(path, kMaxRecordBytes);
        if (!text) return unreadable("read failed");
        std::string why;
        auto doc = parse(*text, why);
        if (!doc) return badContent(why);
        return doc;
    } catch (const std::exception& e) {
        return unreadable(e.what());
    }
}

std::optional<nlohmann::json> KeyValueStore::parse(std::string_view text, std::string& why) {
    if (text.size() > kMaxRecordBytes) {
        why = "too big (" + std::to_string(text.size()) + " bytes)";
        return std::nullopt;
    }
    return parseJson(text, why);
}

bool KeyValueStore::writeTemp(const fs::path& temp, const std::string& text, std::string& why) const {
    // O_TRUNC rather than O_EXCL: a temporary left by a crash is simply overwritten by the next save.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int err = errno;
        why = "cannot create " + temp.filename().string() + ": " + errnoText(err);
        return false;
    }
    bool ok = true;
    std::size_t done = 0;
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            why = "write failed: " + errnoText(n < 0 ? errno : EIO);
            ok = false;
        } else {
            done += static_cast<std::size_t>(n);
        }
    }
    if (ok && ::fsync(fd) != 0) {
        why = "fsync failed: " + errnoText(errno);
        ok = false;
    }
    // close can report a delayed write error (NFS, quota), so it counts as part of the write.
    if (::close(fd) != 0 && ok) {
        why = "close failed: " + errnoText(errno);
        ok = false;
    }
    return ok;
}

void KeyValueStore::syncDir() const {
    // Makes the rename itself durable; some file systems refuse fsync on a directory, which is harmless.
    const int fd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool KeyValueStore::set(const std::string& name, const nlohmann::json& value) {
    if (!isValidName(name)) return refuse(name);
    auto notSaved = [&](const std::string& why) {
        log_.write("Store: record " + name + " not saved: " + why);
        return false;
    };
    // A disk that refuses one save refuses the next ones too: said once, until a save goes through.
    auto diskRefused = [&](const std::string& why) {
        if (diskFailing_) return false;
        diskFailing_ = true;
        return notSaved(why + " (further failed saves are not logged until one succeeds)");
    };
    try {
        std::string text;
        try {
            text = value.dump();
        } catch (const nlohmann::json::exception& e) {
            return notSaved(e.what());  // a string that is not UTF-8
        }
        text += '\n';
        // Refused here rather than saved and then refused by every get.
        if (text.size() > kMaxRecordBytes)
            return notSaved("too big (" + std::to_string(text.size()) + " bytes)");

        std::error_code ec;
        fs::create_directories(dir_, ec);
        if (ec) return diskRefused("cannot create storage folder " + dir_.string() + ": " + ec.message());

        // The leading '.' keeps the temporary apart from every record name.
        const fs::path temp = dir_ / ("." + name + ".json.tmp");
        std::string why;
        bool ok = writeTemp(temp, text, why);
        if (ok && beforeRename_) {
            bool go = false;
            try {
                go = beforeRename_(temp);
            } catch (...) {
            }
            if (!go) {
                why = "interrupted before rename";
                ok = false;
            }
        }
        if (ok && ::rename(temp.c_str(), recordPath(name).c_str()) != 0) {
            why = "rename failed: " + errnoText(errno);
            ok = false;
        }
        if (!ok) {
            ::unlink(temp.c_str());
            return diskRefused(why);
        }
        syncDir();
        diskFailing_ = false;
        return true;
    } catch (const std::exception& e) {
        return notSaved(e.what());
    }
}

std::string KeyValueStore::moveAside(const std::string& name) const {
    const fs::path from = recordPath(name);
    std::error_code ec;
    // Earlier copies are kept; past the last free name the newest replaces the last one.
    fs::path to;
    for (int k = 1; k <= kMaxAsideCopies; ++k) {
        to = dir_ / (name + ".json.unreadable" + (k == 1 ? std::string() : "-" + std::to_string(k)));
        if (!fs::exists(fs::symlink_status(to, ec))) break;
    }
    if (::rename(from.c_str(), to.c_str()) != 0) return "; could not be kept aside: " + errnoText(errno);
    syncDir();
    return "; kept as " + to.filename().string();
}

bool KeyValueStore::setAside(const std::string& name, const std::string& why) {
    if (!isValidName(name)) return refuse(name);
    std::error_code ec;
    if (!fs::is_regular_file(recordPath(name), ec)) return false;
    const std::string where = moveAside(name);
    log_.write("Store: record " + name + " set aside: " + why + where);
    return where.starts_with("; kept as ");
}

bool KeyValueStore::remove(const std::string& name) {
    if (!isValidName(name)) return refuse(name);
    const fs::path path = recordPath(name);
    if (::unlink(path.c_str()) != 0) {
        const int err = errno;
        // ENOTDIR: the storage folder is not a folder, so no record can be there either.
        if (err == ENOENT || err == ENOTDIR) return true;
        log_.write("Store: record " + name + " not removed: " + errnoText(err));
        return false;
    }
    syncDir();
    return true;
}

}  // namespace rt
