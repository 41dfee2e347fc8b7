#pragma once

#include <functional>
#include <memory>
#include <string>

class AppContext;

// The device back key, routed through the context's table of rows (AppContext::backKeyRows), which the
// areas fill with their own screens' rows; the home screen's and the intro's are this handler's.
class BackKeyHandler {
  public:
    using Action = std::function<void()>;

    explicit BackKeyHandler(AppContext& ctx);

    void handle();
    // One line per screen; a later row for the same name replaces the earlier one.
    void addRow(const std::string& screen, Action action);
    // A screen on which the back key deliberately does nothing.
    void addIgnored(const std::string& screen);
    bool hasRow(const std::string& screen) const;
    // Presses on the home screen since launch; the second quits.
    int exitCount() const { return *exitCount_; }

  private:
    AppContext& ctx_;
    // Shared with the home row, which may outlive a handler in the context's table.
    std::shared_ptr<int> exitCount_ = std::make_shared<int>(0);
};
