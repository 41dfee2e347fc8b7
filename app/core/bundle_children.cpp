/*
 * Looks children up by name and turns a failed lookup into an empty result, so callers test the
 * result and not the tree. The numbered lookup parses names with numberAfter and sorts the
 * matches; the path and text helpers go through childAs.
 */
#include "app/core/bundle_children.h"

#include <algorithm>
#include <charconv>

#include "runtime/display/shape.h"

namespace bundle {

std::optional<int> numberAfter(std::string_view name, std::string_view prefix) {
    // A name equal to the prefix has no digits and is refused here, so reading *first below stays
    // in bounds.
    if (name.size() <= prefix.size() || !name.starts_with(prefix)) return std::nullopt;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    int value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    // "obj10" after "obj" gives 10; "obj1a" stops before the end, and a number too large for int
    // sets ec. The sign check is needed because from_chars accepts a minus.
    if (ec != std::errc{} || end != last || *first == '+' || *first == '-') return std::nullopt;
    return value;
}

std::vector<Numbered> numbered(const rt::DisplayObjectPtr& parent, std::string_view prefix) {
    std::vector<Numbered> found;
    auto container = std::dynamic_pointer_cast<rt::Container>(parent);
    if (!container) return found;
    for (const auto& c : container->children())
        if (auto n = numberAfter(c->name(), prefix)) found.push_back({*n, c});
    // "p1" and "p01" both parse to 1; the stable sort keeps such pairs in tree order.
    std::stable_sort(found.begin(), found.end(),
                     [](const Numbered& a, const Numbered& b) { return a.number < b.number; });
    return found;
}

rt::DisplayObjectPtr childAtPath(const rt::DisplayObjectPtr& root, std::string_view path) {
    rt::DisplayObjectPtr at = root;
    while (at && !path.empty()) {
        // For "bg.mc" the first pass takes "bg" and leaves "mc"; the second finds no dot, takes
        // the rest and ends. An empty path returns the root itself.
        const auto dot = path.find('.');
        at = childAs(at, std::string(path.substr(0, dot)));
        path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
    }
    return at;
}

std::string textOf(const rt::DisplayObjectPtr& object) {
    auto field = childAs<rt::TextField>(object, kText);
    return field ? field->text() : std::string();
}

void setTextOf(const rt::DisplayObjectPtr& object, const std::string& text) {
    if (auto field = childAs<rt::TextField>(object, kText)) field->setText(text);
}

}  // namespace bundle
