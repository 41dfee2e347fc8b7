#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace rt::testing {

// The program of that name on PATH; empty when there is none.
inline std::filesystem::path onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string rest = path ? path : "";
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        const std::filesystem::path candidate = std::filesystem::path(rest.substr(0, colon)) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
    }
    return {};
}

// An X server in memory (Xvfb) on a free display, for as long as the object lives; name() is empty when
// it could not start. `screen` is its one screen, WxHxDEPTH.
class VirtualDisplay {
  public:
    explicit VirtualDisplay(const std::filesystem::path& xvfb, const std::string& screen = "1280x720x24") {
        int fds[2];
        if (::pipe(fds) != 0) return;
        ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        std::string program = xvfb.string(), fd = std::to_string(fds[1]);
        std::vector<std::string> args = {program, "-displayfd", fd,          "-screen",
                                         "0",     screen,       "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const bool started =
            ::posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv.data(), environ) == 0;
        ::close(fds[1]);
        if (started) {
            // The server writes its display number once it takes connections.
            pollfd p{fds[0], POLLIN, 0};
            std::string number;
            char c;
            while (::poll(&p, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
            if (!number.empty()) name_ = ":" + number;
        }
        ::close(fds[0]);
    }
    ~VirtualDisplay() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    const std::string& name() const { return name_; }

  private:
    pid_t pid_ = 0;
    std::string name_;
};

}  // namespace rt::testing
