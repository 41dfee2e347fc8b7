#pragma once

#include <sys/types.h>
#include <functional>
#include <string>
#include <vector>

#include "runtime/core/log.h"
#include "runtime/platform/web_view.h"
#include "runtime/platform/web_view_protocol.h"

namespace rt {

struct CompanionWebViewOptions {
    // The page's own program and its arguments, run directly (never through a shell).
    std::string program;
    std::vector<std::string> arguments;
    // From stage coordinates to screen pixels; unset: the same numbers.
    std::function<Rect(Rect)> toScreen;
    // The page's window took the back key.
    std::function<void()> onBack;
};

// A web view in a program of its own, so that the game's process stays small: started at the first
// page, spoken to in the lines of web_view_protocol over its standard input and output, and ended by
// dispose() or with this object. Nothing here waits on the program: poll() once a tick reads what it
// reported and sends what is still to go. A navigation with no handler is cancelled.
class CompanionWebView : public WebView {
  public:
    CompanionWebView(Log& log, CompanionWebViewOptions options);
    ~CompanionWebView() override;
    CompanionWebView(const CompanionWebView&) = delete;
    CompanionWebView& operator=(const CompanionWebView&) = delete;

    void load(const std::string& url) override;
    void setViewArea(Rect area) override;
    void onNavigation(OnNavigation handler) override { handler_ = std::move(handler); }
    void dispose() override;

    void poll();
    // Places the page again when the screen rectangle of its area changed (the game's window moved).
    void refreshArea();
    bool running() const { return fd_ >= 0; }
    pid_t pid() const { return pid_; }

    static constexpr std::size_t kReadPerPoll = 64 * 1024;
    static constexpr std::size_t kMaxUnsent = 256 * 1024;

  private:
    bool start();
    void stop();
    void send(const web_view_protocol::Command& command);
    void flush();
    void report(const std::string& line);
    void sendArea();
    void refused(const std::string& what);

    Log& log_;
    CompanionWebViewOptions options_;
    int fd_ = -1;
    pid_t pid_ = 0;
    web_view_protocol::LineBuffer in_;
    std::string out_;
    OnNavigation handler_;
    Rect area_;
    std::string sentArea_;
    int refusedLogged_ = 0;
};

}  // namespace rt
