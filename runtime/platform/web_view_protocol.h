#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// The lines the game and the page's own program exchange over the program's standard input and output.
// Each is one line of printable ASCII; anything else, or a line past kMaxLine, is dropped whole.
//
//   game to page:   "load URL", "area X Y W H" (screen pixels; W or H 0 hides), "answer ID allow|cancel",
//                   "quit"
//   page to game:   "ready", "navigate ID URL" (the page waits for the answer), "back" (its window took
//                   the back key)
namespace rt::web_view_protocol {

constexpr std::size_t kMaxLine = 8192;
constexpr std::size_t kMaxUrl = 4096;
constexpr int kMaxCoordinate = 100000;

struct Load {
    std::string url;
};
struct Area {
    int x = 0, y = 0, width = 0, height = 0;
};
struct Answer {
    std::uint32_t id = 0;
    bool allow = false;
};
struct Quit {};
using Command = std::variant<Load, Area, Answer, Quit>;

struct Ready {};
struct Navigate {
    std::uint32_t id = 0;
    std::string url;
};
struct Back {};
using Report = std::variant<Ready, Navigate, Back>;

// An address that travels as one field: 1 to kMaxUrl bytes from '!' to '~', not starting with '-'.
bool isPlainUrl(std::string_view url);

// Without the line's end. nullopt for anything that is not exactly one of the lines above.
std::optional<Command> parseCommand(std::string_view line);
std::optional<Report> parseReport(std::string_view line);
// With the line's end. The caller checks addresses with isPlainUrl first.
std::string format(const Command& command);
std::string format(const Report& report);

// Cuts a byte stream into lines, dropping each line longer than kMaxLine whole.
class LineBuffer {
  public:
    void append(std::string_view bytes);
    std::optional<std::string> next();
    std::size_t dropped() const { return dropped_; }

  private:
    std::deque<std::string> lines_;
    std::string partial_;
    bool skipping_ = false;
    std::size_t dropped_ = 0;
};

}  // namespace rt::web_view_protocol
