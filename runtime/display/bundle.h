#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "runtime/display/clip.h"
#include "runtime/display/symbols.h"

namespace rt {

inline constexpr const char* kBundleExtension = ".bwb";
inline constexpr std::size_t kMaxBundleBytes = 64 * 1024 * 1024;

// The checked content of a bundle document: its symbols, root and exports.
struct BundleDocument {
    std::map<std::string, SymbolDefPtr> symbols;
    SymbolDefPtr root;
    std::vector<SymbolDefPtr> exports;
};

// Parses and checks a bundle document; on a fault, the text says what is wrong and where.
std::variant<BundleDocument, std::string> parseBundle(const std::string& text);

// A loaded bundle: its root clip, which the app takes children from.
class Bundle {
  public:
    explicit Bundle(BundleDocument doc);
    const ClipPtr& root() const { return root_; }
    // A child of the root by name, or nullptr.
    DisplayObjectPtr child(const std::string& name) const {
        return root_ ? root_->getChildByName(name) : nullptr;
    }
    DisplayObjectPtr create(const std::string& symbol) const;
    const BundleDocument& document() const { return doc_; }
    // Stops whatever still plays inside the bundle's own tree and drops it; children the app has moved
    // into its own tree are not touched.
    void release();
    bool released() const { return !root_; }

  private:
    BundleDocument doc_;
    ClipPtr root_;
};

using BundlePtr = std::shared_ptr<Bundle>;

}  // namespace rt
