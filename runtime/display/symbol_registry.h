#pragma once

#include <functional>
#include <map>
#include <string>

#include "runtime/display/display_object.h"
#include "runtime/display/symbols.h"

namespace rt {

// The app's class space: symbols that can be created by name, whether the app builds them itself or a
// loaded bundle exported them.
class SymbolRegistry {
  public:
    using Factory = std::function<DisplayObjectPtr()>;

    void define(const std::string& name, Factory factory) { factories_[name] = std::move(factory); }
    void defineSymbol(const SymbolDefPtr& symbol) {
        factories_[symbol->name] = [symbol] { return instantiate(symbol); };
    }
    bool has(const std::string& name) const { return factories_.count(name) != 0; }
    // A fresh instance, or nullptr for an unknown name.
    DisplayObjectPtr create(const std::string& name) const {
        auto it = factories_.find(name);
        return it == factories_.end() ? nullptr : it->second();
    }

  private:
    std::map<std::string, Factory> factories_;
};

}  // namespace rt
