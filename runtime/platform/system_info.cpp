/*
 * Builds one line of display text from an os-release file and reads the year from the clock. The
 * KEY=value lines go into a map with their quotes taken off, the best field is picked, and the
 * result is cleaned and cut last, so the cap holds for joined fields too.
 */
#include "runtime/platform/system_info.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <map>

namespace rt {

namespace {

// Strips one matching pair of quotes, then resolves backslashes: "a\"b" becomes a"b. A backslash
// at the very end has nothing to escape and is kept.
std::string unquote(std::string v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] == '\\' && i + 1 < v.size()) ++i;
        out += v[i];
    }
    return out;
}

std::string clean(const std::string& s, std::size_t cap) {
    std::string out;
    for (char c : s) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) continue;
        out += c;
    }
    if (out.size() > cap) {
        // out[cut] is the first byte to go. With a cap of 80 and a two-byte character at 79 and
        // 80, out[80] is a continuation byte, so the cut moves to 79.
        std::size_t cut = cap;
        // Back off continuation bytes so that no character is cut in half.
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
        out.resize(cut);
    }
    return out;
}

}  // namespace

std::string systemNameAndVersion(const std::filesystem::path& osRelease, std::size_t cap) {
    std::map<std::string, std::string> fields;
    std::ifstream in(osRelease);
    std::string line;
    // The file is a handful of short lines; a huge or endless one is not read whole.
    for (int n = 0; n < 200 && std::getline(in, line); ++n) {
        if (line.size() > 4096) continue;
        auto eq = line.find('=');
        if (eq == std::string::npos || line[0] == '#') continue;
        fields[line.substr(0, eq)] = unquote(line.substr(eq + 1));
    }
    // A missing key reads as an empty string, so absent and empty fields fall through alike.
    std::string text = fields["PRETTY_NAME"];
    if (text.empty()) {
        text = fields["NAME"];
        if (!fields["VERSION"].empty()) text += (text.empty() ? "" : " ") + fields["VERSION"];
    }
    text = clean(text, cap);
    return text.empty() ? "Linux" : text;
}

int currentYear() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900, so 126 means 2026.
    return local.tm_year + 1900;
}

}  // namespace rt
