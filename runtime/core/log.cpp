/*
 * Stores each line before passing it to the sink, so a throwing sink loses nothing.
 */
#include "runtime/core/log.h"

namespace rt {

void Log::write(const std::string& line) {
    lines_.push_back(line);
    if (sink_) sink_(line);
}

bool Log::contains(const std::string& fragment) const {
    for (const auto& line : lines_)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace rt
