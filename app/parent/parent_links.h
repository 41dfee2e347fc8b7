#pragma once

#include <string>

namespace rt {
class Runtime;
}  // namespace rt

// The parent area's one way to the system's link opener: only links of a scheme this build allows reach
// it; others are logged and dropped.
class ParentLinks {
  public:
    explicit ParentLinks(rt::Runtime& runtime) : rt_(runtime) {}

    // True when the system took the link.
    bool open(const std::string& link);

  private:
    rt::Runtime& rt_;
};
