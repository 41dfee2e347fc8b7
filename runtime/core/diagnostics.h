#pragma once

#include "runtime/core/log.h"

namespace rt {

// Where display objects write what they cannot act on (an unknown label, a failing frame hook). The
// runtime points it at its own log; before that it goes to a process-wide fallback.
Log& diagnostics();
void setDiagnostics(Log* log);

}  // namespace rt
