#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>

// The back key's one table, keyed by the current-screen name (names::screen). Each area adds the rows of
// its own screens; a later row for the same name replaces the earlier one. A row reads what it calls at
// the press, so what is made later counts.
class BackKeyRows {
  public:
    using Action = std::function<void()>;

    // `area` names who added the row.
    void add(const std::string& screen, const char* area, Action action) {
        rows_[screen] = Row{area, std::move(action)};
    }
    // A screen on which the back key deliberately does nothing.
    void ignore(const std::string& screen, const char* area) { rows_[screen] = Row{area, nullptr}; }
    bool has(const std::string& screen) const { return rows_.count(screen) != 0; }
    // Null without a row, or for one deliberately without.
    const Action* action(const std::string& screen) const {
        auto row = rows_.find(screen);
        return row != rows_.end() && row->second.action ? &row->second.action : nullptr;
    }
    // Empty without a row.
    std::string area(const std::string& screen) const {
        auto row = rows_.find(screen);
        return row != rows_.end() ? row->second.area : "";
    }

  private:
    struct Row {
        const char* area;
        Action action;
    };
    std::map<std::string, Row> rows_;
};
