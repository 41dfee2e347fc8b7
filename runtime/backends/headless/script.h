#pragma once

#include <functional>
#include <istream>
#include <ostream>
#include <string>

#include "runtime/backends/headless/headless.h"

namespace rt {

// Runs a plain-text script against a headless runtime, one step a line:
//   wait MS | tap PATH | tap X Y | drag PATH to PATH | drag X Y to X Y | back | deactivate | activate
//   screen | tree [PATH] | sounds | quit
// Blank lines and lines starting with '#' are skipped. Returns the number of steps that failed (an
// unknown step, a path that names nothing).
class ScriptRunner {
  public:
    ScriptRunner(HeadlessDriver& driver, std::ostream& out, std::function<std::string()> screenName)
        : driver_(driver), out_(out), screenName_(std::move(screenName)) {}

    int run(std::istream& script);
    // One step; false when it failed.
    bool step(const std::string& line);

  private:
    HeadlessDriver& driver_;
    std::ostream& out_;
    std::function<std::string()> screenName_;
    bool quit_ = false;
};

}  // namespace rt
