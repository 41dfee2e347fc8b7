#pragma once

#include <string>

#include "runtime/core/log.h"

namespace rt {

// Hands a link to the desktop ("xdg-open", found on PATH), run directly, never through a shell, with the
// link as its only argument. A link starting with "-" or holding a space or control character is
// refused, so it cannot be read as an option or as more than one argument. Finished openers are reaped
// at the next call. False (logged) when the link was refused or the program could not be started.
bool openWithSystem(Log& log, const std::string& link, const char* program = "xdg-open");

}  // namespace rt
