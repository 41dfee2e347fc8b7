/*
 * Turns lines into typed commands and reports and back, and cuts the incoming byte stream into
 * those lines. Bytes go into LineBuffer, whole lines come out of next(), and parseCommand() or
 * parseReport() splits each into fields and checks every one before building a value. format()
 * goes the other way and checks nothing, so its caller must keep to the same ranges.
 */
#include "runtime/platform/web_view_protocol.h"

#include <charconv>
#include <limits>
#include <type_traits>
#include <vector>

namespace rt::web_view_protocol {

namespace {

// Fields split at single spaces; an empty field (two spaces, a space at either end) refuses the line.
std::optional<std::vector<std::string_view>> fields(std::string_view line) {
    // Both tests come before the split, so a field holds only '!' to '~'. The views returned point
    // into the line, which must outlive them.
    if (line.empty() || line.size() > kMaxLine) return std::nullopt;
    for (char c : line)
        if (c < ' ' || c > '~') return std::nullopt;
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (;;) {
        const auto space = line.find(' ', start);
        const auto field = line.substr(start, space == std::string_view::npos ? space : space - start);
        // A seventh field ends the split early. The longest form, "area", has five, and the
        // parsers check the exact count for each word.
        if (field.empty() || out.size() == 6) return std::nullopt;
        out.push_back(field);
        if (space == std::string_view::npos) return out;
        start = space + 1;
    }
}

// Accepts text only if all of it is the number: "12x" stops from_chars before the end and is
// refused. Ten characters are enough for 2147483647, the largest id, and a value too big for T
// comes back as an error instead of wrapping.
template <typename T>
std::optional<T> number(std::string_view text, T low, T high) {
    T value{};
    const char* end = text.data() + text.size();
    if (text.empty() || text.size() > 10 || text[0] == '+') return std::nullopt;
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end || value < low || value > high) return std::nullopt;
    return value;
}

// Ids run from 1 to 2147483647; 0, the default of the id fields, is never accepted from the other
// side.
std::optional<std::uint32_t> id(std::string_view text) {
    return number<std::uint32_t>(text, 1, std::numeric_limits<std::int32_t>::max());
}

}  // namespace

// Without spaces an address stays a single field, so "load" keeps two fields and "navigate" three.
bool isPlainUrl(std::string_view url) {
    if (url.empty() || url.size() > kMaxUrl || url.front() == '-') return false;
    for (char c : url)
        if (c <= ' ' || c > '~') return false;
    return true;
}

std::optional<Command> parseCommand(std::string_view line) {
    auto f = fields(line);
    if (!f) return std::nullopt;
    const auto& v = *f;
    // The address is copied because the field is only a view into the caller's line.
    if (v[0] == "load" && v.size() == 2 && isPlainUrl(v[1])) return Load{std::string(v[1])};
    if (v[0] == "quit" && v.size() == 1) return Quit{};
    if (v[0] == "answer" && v.size() == 3 && (v[2] == "allow" || v[2] == "cancel")) {
        if (auto n = id(v[1])) return Answer{*n, v[2] == "allow"};
        return std::nullopt;
    }
    if (v[0] == "area" && v.size() == 5) {
        auto x = number<int>(v[1], -kMaxCoordinate, kMaxCoordinate);
        auto y = number<int>(v[2], -kMaxCoordinate, kMaxCoordinate);
        // The place may be negative but the size may not; 0 is let through because it hides the
        // view. One bad number refuses the whole line.
        auto w = number<int>(v[3], 0, kMaxCoordinate);
        auto h = number<int>(v[4], 0, kMaxCoordinate);
        if (x && y && w && h) return Area{*x, *y, *w, *h};
    }
    return std::nullopt;
}

std::optional<Report> parseReport(std::string_view line) {
    auto f = fields(line);
    if (!f) return std::nullopt;
    const auto& v = *f;
    if (v[0] == "ready" && v.size() == 1) return Ready{};
    if (v[0] == "back" && v.size() == 1) return Back{};
    if (v[0] == "navigate" && v.size() == 3 && isPlainUrl(v[2]))
        if (auto n = id(v[1])) return Navigate{*n, std::string(v[2])};
    return std::nullopt;
}

// The line end is part of the text, so results can be written one after another and LineBuffer can
// cut them apart again.
std::string format(const Command& command) {
    return std::visit(
        [](const auto& c) -> std::string {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, Load>) return "load " + c.url + "\n";
            if constexpr (std::is_same_v<T, Area>)
                return "area " + std::to_string(c.x) + " " + std::to_string(c.y) + " " +
                       std::to_string(c.width) + " " + std::to_string(c.height) + "\n";
            if constexpr (std::is_same_v<T, Answer>)
                return "answer " + std::to_string(c.id) + (c.allow ? " allow\n" : " cancel\n");
            if constexpr (std::is_same_v<T, Quit>) return "quit\n";
        },
        command);
}

std::string format(const Report& report) {
    return std::visit(
        [](const auto& r) -> std::string {
            using T = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<T, Ready>) return "ready\n";
            if constexpr (std::is_same_v<T, Back>) return "back\n";
            if constexpr (std::is_same_v<T, Navigate>)
                return "navigate " + std::to_string(r.id) + " " + r.url + "\n";
        },
        report);
}

// Input may be split anywhere: "qu" followed by "it\nback\n" gives "quit" and "back". The
// unfinished tail waits in partial_ for the next call.
void LineBuffer::append(std::string_view bytes) {
    while (!bytes.empty()) {
        const auto end = bytes.find('\n');
        if (!skipping_) {
            partial_.append(bytes.substr(0, end));
            // Tested even when the line's end was in the same chunk, so a long line is dropped
            // however it arrives. skipping_ then discards the rest up to the newline, which also
            // means each such line is counted once.
            if (partial_.size() > kMaxLine) {
                partial_.clear();
                skipping_ = true;
                ++dropped_;
            }
        }
        if (end == std::string_view::npos) return;
        if (!skipping_) lines_.push_back(std::move(partial_));
        // Moving from a string leaves its content unspecified, so it is cleared before the next
        // line starts.
        partial_.clear();
        skipping_ = false;
        bytes.remove_prefix(end + 1);
    }
}

// Hands out lines oldest first. nullopt means no finished line is waiting, though part of one may
// be; an empty line comes out as an empty string, which the parsers refuse.
std::optional<std::string> LineBuffer::next() {
    if (lines_.empty()) return std::nullopt;
    std::string line = std::move(lines_.front());
    lines_.pop_front();
    return line;
}

}  // namespace rt::web_view_protocol
