#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/display/container.h"

// Reading the children that a bundle is expected to hold: numbered ones (p0, p1, ... or
// Targetobj1, ...), named ones, dotted paths and the text field `txt` that most of them carry.
namespace bundle {

inline constexpr const char* kText = "txt";

// The number after `prefix` in a name such as "obj2" or "Targetobj10"; nullopt for anything else.
std::optional<int> numberAfter(std::string_view name, std::string_view prefix);

struct Numbered {
    int number = 0;
    rt::DisplayObjectPtr object;
};

// Direct children of `parent` named prefix + number, by number (children of one number in tree order).
std::vector<Numbered> numbered(const rt::DisplayObjectPtr& parent, std::string_view prefix);

// A direct child as the wanted type; nullptr when absent, of another type or `parent` is no container.
template <typename T = rt::DisplayObject>
std::shared_ptr<T> childAs(const rt::DisplayObjectPtr& parent, const std::string& name) {
    auto c = std::dynamic_pointer_cast<rt::Container>(parent);
    return c ? std::dynamic_pointer_cast<T>(c->getChildByName(name)) : nullptr;
}

// The child at a dotted path such as "bg.mc.body"; nullptr when any step is missing.
rt::DisplayObjectPtr childAtPath(const rt::DisplayObjectPtr& root, std::string_view path);
template <typename T = rt::DisplayObject>
std::shared_ptr<T> childPath(const rt::DisplayObjectPtr& root, std::string_view path) {
    return std::dynamic_pointer_cast<T>(childAtPath(root, path));
}

// The text of the child `txt`; empty when there is none. Setting it does nothing without one.
std::string textOf(const rt::DisplayObjectPtr& object);
void setTextOf(const rt::DisplayObjectPtr& object, const std::string& text);

}  // namespace bundle
