/*
 * Stores downloaded files in numbered set folders under one cache folder and reads them back
 * within a size limit. openFolder does the walking for the other methods: storage folder, cache
 * folder, then the set, each opened relative to the one before. An update calls newSet once, then
 * write for each file, and removeSetsExcept clears what is no longer wanted. Failures come back as
 * a false, empty or -1 result with the reason in `why`, except in removeSetsExcept, which reports
 * nothing.
 */
#include "app/parent/more_apps/cache_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

#include "app/parent/more_apps/more_apps_rules.h"

namespace {

// Closes its descriptor at the end of the scope, so that the early returns below need no clean-up.
// Copying is off because two copies would close the same number twice.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
};

// Reads errno, so it has to run before another system call can overwrite it.
std::string err(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

bool isFileName(const std::string& file) {
    return file == CacheFolder::kListFile || more_apps::isIconName(file);
}

// With O_NOFOLLOW and O_DIRECTORY a symlink or a plain file under this name makes the open fail.
int openDirAt(int parent, const char* name) {
    return ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

}  // namespace

CacheFolder::CacheFolder(std::filesystem::path storageDir) : storageDir_(std::move(storageDir)) {}

bool CacheFolder::isSetName(const std::string& name) {
    // At least one digit and at most twenty after the four characters of the prefix: "set-7"
    // passes, "set-" is too short, and "set-7a" fails in the loop.
    if (name.size() < 5 || name.size() > 24 || name.compare(0, 4, "set-") != 0) return false;
    for (std::size_t i = 4; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

// `create` makes the storage and cache folders but not the set folder, which comes from newSet. An
// empty `set` gives the cache folder itself.
int CacheFolder::openFolder(const std::string& set, bool create, std::string& why) const {
    if (!set.empty() && !isSetName(set)) {
        why = "not a cache folder name";
        return -1;
    }
    if (create) {
        std::error_code ec;
        std::filesystem::create_directories(storageDir_, ec);
    }
    Fd storage(::open(storageDir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (storage.fd < 0) {
        why = err("cannot open the storage folder");
        return -1;
    }
    // A name that exists already is fine here; whether it is a real folder is settled by the open
    // that follows.
    if (create && ::mkdirat(storage.fd, kRoot, 0700) != 0 && errno != EEXIST) {
        why = err("cannot make the cache folder");
        return -1;
    }
    Fd root(openDirAt(storage.fd, kRoot));
    if (root.fd < 0) {
        why = err("the cache is not a plain folder");
        return -1;
    }
    if (set.empty()) {
        // Hands the descriptor to the caller: without the -1, root's destructor would close it on
        // return.
        const int fd = root.fd;
        root.fd = -1;
        return fd;
    }
    const int fd = openDirAt(root.fd, set.c_str());
    if (fd < 0) why = err("cannot open the cache folder " + set);
    return fd;
}

std::optional<std::string> CacheFolder::newSet(std::string& why) const {
    Fd root(openFolder("", true, why));
    if (root.fd < 0) return std::nullopt;
    // Above every set folder there, so that a fresh one never meets a stale one.
    unsigned long long next = 1;
    // closedir also closes the descriptor the stream was opened on, so the stream gets a duplicate
    // and root.fd stays usable for mkdirat.
    if (DIR* dir = ::fdopendir(::dup(root.fd))) {
        while (dirent* e = ::readdir(dir)) {
            const std::string name = e->d_name;
            // With "set-3" and "set-7" present next ends at 8; with no set folder it stays 1.
            if (isSetName(name)) next = std::max(next, std::stoull(name.substr(4)) + 1);
        }
        ::closedir(dir);
    }
    // mkdirat fails on an existing name, so a returned folder is a new one. If another writer took
    // the number meanwhile, the next is tried; an error other than EEXIST ends the search at once.
    for (int attempt = 0; attempt < 100; ++attempt, ++next) {
        const std::string name = "set-" + std::to_string(next);
        if (::mkdirat(root.fd, name.c_str(), 0700) == 0) return name;
        if (errno != EEXIST) break;
    }
    why = err("cannot make a cache folder");
    return std::nullopt;
}

bool CacheFolder::write(const std::string& set, const std::string& file, const std::string& bytes,
                        std::string& why) const {
    if (!isFileName(file)) {
        why = "not a cache file name";
        return false;
    }
    Fd dir(openFolder(set, false, why));
    if (dir.fd < 0) return false;
    static std::atomic<unsigned> counter{0};
    // Process id and counter keep parallel writes apart, and the ".tmp-" start is what
    // removeSetsExcept looks for in the cache folder.
    const std::string temp =
        ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + file;
    Fd out(::openat(dir.fd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (out.fd < 0) {
        why = err("cannot write " + file);
        return false;
    }
    std::size_t done = 0;
    bool ok = true;
    // One call may take only part of the data: if 4096 of 10000 bytes are accepted, the next round
    // writes the remaining 5904 from offset 4096. An interrupted call is simply repeated.
    while (done < bytes.size()) {
        const ssize_t n = ::write(out.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // Synced before the rename, so that the final name does not come to stand for data that has
    // not been flushed.
    ok = ok && ::fsync(out.fd) == 0;
    if (!ok) why = err("cannot write " + file);
    if (ok && ::renameat(dir.fd, temp.c_str(), dir.fd, file.c_str()) != 0) {
        why = err("cannot store " + file);
        ok = false;
    }
    // The target is untouched on failure; only the temporary file has to go.
    if (!ok) {
        ::unlinkat(dir.fd, temp.c_str(), 0);
        return false;
    }
    ::fsync(dir.fd);
    return true;
}

std::optional<std::string> CacheFolder::read(const std::string& set, const std::string& file,
                                             std::size_t maxBytes, std::string& why) const {
    if (!isFileName(file)) {
        why = "not a cache file name";
        return std::nullopt;
    }
    Fd dir(openFolder(set, false, why));
    if (dir.fd < 0) return std::nullopt;
    // O_NONBLOCK keeps the open from hanging on a named pipe; the fstat check below then refuses
    // whatever is not a regular file.
    Fd in(::openat(dir.fd, file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (in.fd < 0) {
        why = err("cannot read " + file);
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(in.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = file + " is not a plain file";
        return std::nullopt;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        why = file + " is too large";
        return std::nullopt;
    }
    std::string bytes;
    char buffer[16384];
    while (true) {
        const ssize_t n = ::read(in.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = err("cannot read " + file);
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
        // Checked again while reading, as the file may have grown since fstat. Exactly maxBytes is
        // still accepted.
        if (bytes.size() > maxBytes) {
            why = file + " is too large";
            return std::nullopt;
        }
    }
    return bytes;
}

void CacheFolder::removeSetsExcept(const std::string& keep) const {
    std::string why;
    Fd root(openFolder("", false, why));
    if (root.fd < 0) return;
    // Names are gathered first and removed afterwards, so the folder does not change while it is
    // being listed.
    std::vector<std::string> doomed;
    if (DIR* dir = ::fdopendir(::dup(root.fd))) {
        while (dirent* e = ::readdir(dir)) {
            const std::string name = e->d_name;
            if ((isSetName(name) && name != keep) || name.rfind(".tmp-", 0) == 0) doomed.push_back(name);
        }
        ::closedir(dir);
    }
    for (const auto& name : doomed) {
        Fd sub(openDirAt(root.fd, name.c_str()));
        if (sub.fd >= 0) {
            // Only the plain entries an update writes; a set folder never holds folders.
            if (DIR* dir = ::fdopendir(::dup(sub.fd))) {
                std::vector<std::string> files;
                while (dirent* e = ::readdir(dir))
                    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                        files.push_back(e->d_name);
                ::closedir(dir);
                // Without AT_REMOVEDIR this removes no folders, so an unexpected subfolder stays
                // and the rmdir of its parent fails.
                for (const auto& f : files) ::unlinkat(sub.fd, f.c_str(), 0);
            }
            ::unlinkat(root.fd, name.c_str(), AT_REMOVEDIR);
        } else {
            ::unlinkat(root.fd, name.c_str(), 0);  // a stray file or link: the link itself goes
        }
    }
}
