/*
 * Checks links by scheme and characters, and starts a program to open one without waiting for it.
 * linkAllowed() stands apart from open(), so callers with a list of schemes apply it themselves.
 * Started programs stay in running_ until reap() collects them.
 */
#include "runtime/platform/link_opener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace rt {

std::string linkScheme(const std::string& link) {
    auto colon = link.find(':');
    if (colon == std::string::npos || colon == 0) return "";
    std::string scheme = link.substr(0, colon);
    // Plain ranges keep the result independent of the locale: "MailTo:x" gives "mailto", "1a:x"
    // gives an empty string.
    auto isAlpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!isAlpha(scheme[0])) return "";
    for (char& c : scheme) {
        bool ok = isAlpha(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!ok) return "";
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return scheme;
}

bool linkAllowed(const std::string& link, const std::vector<std::string>& schemes) {
    auto scheme = linkScheme(link);
    if (scheme.empty() || std::find(schemes.begin(), schemes.end(), scheme) == schemes.end()) return false;
    return std::none_of(link.begin(), link.end(), [](char c) {
        // Without the cast, bytes above 0x7f would be negative where char is signed and count as
        // control characters.
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

SpawnLinkOpener::SpawnLinkOpener(Log& log, std::string program) : log_(log), program_(std::move(program)) {}

SpawnLinkOpener::~SpawnLinkOpener() {
    reap(false);
}

bool SpawnLinkOpener::open(const std::string& link) {
    reap(false);
    // A link that looked like an option would be read as one.
    if (link.empty() || link[0] == '-') {
        log_.write("Refused link: " + link);
        return false;
    }
    std::string program = program_;
    std::string arg = link;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (err != 0) {
        log_.write("Cannot open link with " + program_ + ": " + std::strerror(err));
        return false;
    }
    // Success means only that the program started; a failing exit shows up in a later reap().
    running_.push_back(pid);
    return true;
}

void SpawnLinkOpener::waitAll() {
    reap(true);
}

// Without `block`, waitpid gives 0 for a program still running, and its pid is kept. With `block`
// it never gives 0, so running_ ends up empty. A pid that cannot be waited for is dropped without
// a log line.
void SpawnLinkOpener::reap(bool block) {
    std::vector<pid_t> still;
    for (pid_t pid : running_) {
        int status = 0;
        pid_t r;
        do {
            r = waitpid(pid, &status, block ? 0 : WNOHANG);
        } while (r < 0 && errno == EINTR);
        if (r == 0) {
            still.push_back(pid);
            continue;
        }
        // The raw wait status is logged, so on Linux an exit code of 3 reads as 768.
        if (r == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            log_.write(program_ + " failed to open a link (status " + std::to_string(status) + ")");
    }
    running_ = std::move(still);
}

}  // namespace rt
