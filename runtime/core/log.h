#pragma once

#include <functional>
#include <string>
#include <vector>

namespace rt {

// The diagnostic log: free-text lines, no levels. Tests read the lines; the program prints them.
class Log {
  public:
    void write(const std::string& line);
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(const std::string& fragment) const;
    void clear() { lines_.clear(); }
    void setSink(std::function<void(const std::string&)> sink) { sink_ = std::move(sink); }

  private:
    std::vector<std::string> lines_;
    std::function<void(const std::string&)> sink_;
};

// Runs a callback at the loop's edge: an exception it throws is logged and the app goes on.
template <typename Fn>
void guarded(Log& log, const char* where, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        log.write(std::string("Uncaught error in ") + where + ": " + e.what());
    } catch (...) {
        log.write(std::string("Uncaught error in ") + where);
    }
}

}  // namespace rt
