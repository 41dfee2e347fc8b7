/*
 * Turns data paths into paths under the install folder and reads files whole, within a size limit.
 * Both exists and readTextAsync go through resolve first, so a refused path counts as absent or
 * yields no text, and the watch is told of it before any check. The outcome of readTextAsync
 * travels through the main queue.
 */
#include "runtime/storage/files.h"

#include <fstream>
#include <sstream>

namespace rt {

bool isSingleComponent(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

Files::Files(std::filesystem::path installDir, std::filesystem::path storageDir, Log& log, MainQueue& queue)
    : installDir_(std::move(installDir)), storageDir_(std::move(storageDir)), log_(log), queue_(queue) {}

std::optional<std::filesystem::path> Files::resolve(const std::string& dataPath) const {
    if (watch_) watch_(dataPath);
    if (dataPath.empty() || dataPath.front() == '/' || dataPath.find('\\') != std::string::npos ||
        dataPath.find('\0') != std::string::npos) {
        log_.write("Refused data path: " + dataPath);
        return std::nullopt;
    }
    std::filesystem::path result = installDir_;
    std::size_t start = 0;
    // "a//b.mp3" splits into "a", "" and "b.mp3"; the empty part is skipped, giving a/b.mp3 under
    // the install folder.
    while (start <= dataPath.size()) {
        std::size_t end = dataPath.find('/', start);
        if (end == std::string::npos) end = dataPath.size();
        std::string part = dataPath.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;  // a doubled slash is one separator
        // Refused even where the result would stay inside, as in "a/../b".
        if (part == "..") {
            log_.write("Refused data path: " + dataPath);
            return std::nullopt;
        }
        result /= part;
    }
    return result;
}

bool Files::exists(const std::string& dataPath) const {
    auto path = resolve(dataPath);
    std::error_code ec;
    return path && std::filesystem::is_regular_file(*path, ec);
}

std::optional<std::string> Files::readAll(const std::filesystem::path& file, std::size_t maxBytes) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    auto size = std::filesystem::file_size(file, ec);
    if (ec || size > maxBytes) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    // An empty file sets failbit on `out`, not badbit on `in`, so it comes back as an empty string
    // rather than nullopt.
    if (in.bad()) return std::nullopt;
    std::string bytes = std::move(out).str();
    // The file may have grown since its size was taken.
    if (bytes.size() > maxBytes) return std::nullopt;
    return bytes;
}

void Files::readTextAsync(Owner& owner, const std::string& dataPath,
                          std::function<void(std::optional<std::string>)> done) const {
    auto path = resolve(dataPath);
    // The read happens here, on the calling thread; only the call to `done` is deferred. A refused
    // path is posted as nullopt too, so the caller gets its answer the same way in both cases.
    std::optional<std::string> text = path ? readAll(*path, kMaxTextBytes) : std::nullopt;
    queue_.post(
        owner.token(), [done = std::move(done), text = std::move(text)]() mutable { done(std::move(text)); },
        /*laterTick=*/true);
}

}  // namespace rt
