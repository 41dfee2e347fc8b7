#pragma once

#include <sys/types.h>
#include <string>
#include <vector>

#include "runtime/core/log.h"

namespace rt {

// Hands a link to the system, which opens it in the browser, the store or the mail program.
class LinkOpener {
  public:
    virtual ~LinkOpener() = default;
    // False when the link could not be handed over (logged by the opener).
    virtual bool open(const std::string& link) = 0;
};

// The scheme before the first ':', lower-cased; empty when the link has none or it is malformed.
std::string linkScheme(const std::string& link);
// A link that names one of the schemes and holds no space or control character, so it cannot be read
// as more than one argument or as an option by whatever opens it.
bool linkAllowed(const std::string& link, const std::vector<std::string>& schemes);

// The desktop's opener: runs the program (by default "xdg-open", found on PATH) directly, never through
// a shell, with the link as its only argument. Finished programs are reaped at the next open and at the
// end; a failure to start or a failing exit is logged.
class SpawnLinkOpener : public LinkOpener {
  public:
    explicit SpawnLinkOpener(Log& log, std::string program = "xdg-open");
    ~SpawnLinkOpener() override;
    SpawnLinkOpener(const SpawnLinkOpener&) = delete;
    SpawnLinkOpener& operator=(const SpawnLinkOpener&) = delete;

    bool open(const std::string& link) override;
    // Waits for every program still running; for tests and the end of a run.
    void waitAll();

  private:
    void reap(bool block);

    Log& log_;
    std::string program_;
    std::vector<pid_t> running_;
};

// Records every link instead of opening it.
class RecordingLinkOpener : public LinkOpener {
  public:
    bool open(const std::string& link) override {
        opened.push_back(link);
        return result;
    }
    std::vector<std::string> opened;
    bool result = true;
};

}  // namespace rt
