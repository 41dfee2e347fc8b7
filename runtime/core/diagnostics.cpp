/*
 * Hands out the log last set, or the fallback while that is null.
 */
#include "runtime/core/diagnostics.h"

namespace rt {
namespace {
Log fallback;
Log* current = nullptr;
}  // namespace

Log& diagnostics() {
    return current ? *current : fallback;
}
void setDiagnostics(Log* log) {
    current = log;
}

}  // namespace rt
