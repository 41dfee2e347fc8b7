#pragma once

#include <memory>
#include <string>

namespace rt {
class Runtime;
}  // namespace rt
class ParentLinks;
struct ParentConfig;

// The feedback mail: through the system's composer where there is one, else as a mail link.
class Email {
  public:
    Email(rt::Runtime& runtime, const ParentConfig& config, ParentLinks& links);
    ~Email();
    Email(const Email&) = delete;
    Email& operator=(const Email&) = delete;

    void prepareMail();
    std::string subject() const;

  private:
    void sendMailLink();

    rt::Runtime& rt_;
    const ParentConfig& config_;
    ParentLinks& links_;
    std::shared_ptr<bool> listening_;
};
