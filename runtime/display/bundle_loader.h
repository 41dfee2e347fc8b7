#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "runtime/core/main_queue.h"
#include "runtime/core/owner.h"
#include "runtime/display/bundle.h"
#include "runtime/display/symbol_registry.h"

namespace rt {

// Loads bundle files. A load reads the file whole, checks it and always answers on a later tick: the
// bundle, with its exports defined in the registry, or a failure text.
class BundleLoader {
  public:
    BundleLoader(MainQueue& queue, SymbolRegistry& symbols) : queue_(queue), symbols_(symbols) {}

    void load(Owner& owner, const std::filesystem::path& file, std::function<void(BundlePtr)> onLoaded,
              std::function<void(const std::string&)> onFailed);

  private:
    MainQueue& queue_;
    SymbolRegistry& symbols_;
    Lifeline lifeline_;
};

}  // namespace rt
