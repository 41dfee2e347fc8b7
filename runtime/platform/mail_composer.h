#pragma once

#include <functional>
#include <string>
#include <vector>

namespace rt {

struct MailRequest {
    std::string to;
    std::string subject;
    std::string htmlBody;
    std::vector<std::string> cc;
    std::vector<std::string> bcc;
};

enum class MailResult { Compose, Complete, Cancelled, Saved, Sent, Failed, Undetermined };

// The system's mail composer, which reports what became of a mail.
class MailComposer {
  public:
    virtual ~MailComposer() = default;
    virtual bool supported() const = 0;
    // Results come later, on the main thread, until the composer has reported an end.
    virtual void compose(const MailRequest& request, std::function<void(MailResult)> onResult) = 0;
};

// The desktop has none: callers send a mail link instead.
class NoMailComposer : public MailComposer {
  public:
    bool supported() const override { return false; }
    void compose(const MailRequest&, std::function<void(MailResult)> onResult) override {
        if (onResult) onResult(MailResult::Failed);
    }
};

// Records every mail; a test reports the results.
class RecordingMailComposer : public MailComposer {
  public:
    bool supported() const override { return available; }
    void compose(const MailRequest& request, std::function<void(MailResult)> onResult) override {
        composed.push_back(request);
        listener = std::move(onResult);
    }
    void report(MailResult result) {
        if (auto l = listener) l(result);
    }
    bool available = true;
    std::vector<MailRequest> composed;
    std::function<void(MailResult)> listener;
};

}  // namespace rt
