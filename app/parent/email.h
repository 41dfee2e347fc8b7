#pragma once

#include <memory>
#include <string>

namespace rt {
class Runtime;
}  // namespace rt
class ParentArea;

// The feedback mail: through the system's composer where there is one, else as a mail link.
class Email {
  public:
    Email(rt::Runtime& runtime, ParentArea& area);
    ~Email();
    Email(const Email&) = delete;
    Email& operator=(const Email&) = delete;

    void prepareMail();
    std::string subject() const;

  private:
    void sendMailLink();

    rt::Runtime& rt_;
    ParentArea& area_;
    std::shared_ptr<bool> listening_;
};
