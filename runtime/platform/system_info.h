#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace rt {

inline constexpr std::size_t kSystemNameCap = 80;

// The system's name and version ("Debian GNU/Linux 12 (bookworm)") from an os-release file: its
// PRETTY_NAME, else NAME and VERSION. Quotes are taken off, control characters dropped, and the text cut
// to `cap` bytes (never inside a UTF-8 character); "Linux" when the file says nothing usable.
std::string systemNameAndVersion(const std::filesystem::path& osRelease = "/etc/os-release",
                                 std::size_t cap = kSystemNameCap);
// The calendar year of the device clock, in local time.
int currentYear();

}  // namespace rt
