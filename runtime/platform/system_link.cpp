/*
 * Starts a program on a link and returns without waiting for it to end. The ids of started
 * children stay in a list under a mutex, and each call first collects those that have finished, so
 * they do not pile up as zombies.
 */
#include "runtime/platform/system_link.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

extern char** environ;

namespace rt {

namespace {

std::mutex runningMutex;
std::vector<pid_t> running;

void reap() {
    std::lock_guard lock(runningMutex);
    running.erase(std::remove_if(running.begin(), running.end(),
                                 [](pid_t pid) {
                                     int status = 0;
                                     // WNOHANG makes waitpid return 0 for a child still running,
                                     // which stays listed. Its pid (just collected) or -1 (nothing
                                     // left to wait for) takes it off.
                                     return ::waitpid(pid, &status, WNOHANG) != 0;
                                 }),
                  running.end());
}

}  // namespace

bool openWithSystem(Log& log, const std::string& link, const char* program) {
    reap();
    // Taken as unsigned char so that UTF-8 bytes from 0x80 up do not look negative and fail the
    // test.
    const bool plain =
        !link.empty() && link.front() != '-' &&
        std::none_of(link.begin(), link.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
    if (!plain) {
        log.write("Link refused before opening: " + link.substr(0, 120));
        return false;
    }
    // The argument array needs writable strings, hence the copies.
    std::string prog(program);
    std::string arg(link);
    char* argv[] = {prog.data(), arg.data(), nullptr};
    pid_t pid = 0;
    const int err = ::posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
    if (err != 0) {
        log.write(std::string("Cannot start ") + program + ": " + std::strerror(err));
        return false;
    }
    std::lock_guard lock(runningMutex);
    running.push_back(pid);
    return true;
}

}  // namespace rt
