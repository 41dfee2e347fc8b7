/*
 * Plays a runtime without a window, passing time by ticking it. A path is resolved by searching
 * the visible tree, the object found is reduced to the centre of its stage bounds, and that point
 * is posted as pointer input, each event with a tick of its own. The display tree and the playing
 * sounds can be written out as text to see the result.
 */
#include "runtime/backends/headless/headless.h"

#include <cmath>
#include <iomanip>
#include <sstream>

namespace rt {

void HeadlessDriver::advanceFrames(int frames) {
    for (int i = 0; i < frames && !rt_.quitRequested(); ++i) rt_.tick(rt_.frameMs());
}

void HeadlessDriver::advanceMs(double ms) {
    // Time short of a whole frame waits in carry_ for the next call: at 40 ms a frame, two calls
    // of 60 ms tick once and then twice.
    carry_ += ms;
    // The small margin lets a sum that rounding left just under a frame still count as one.
    while (carry_ + 1e-9 >= rt_.frameMs() && !rt_.quitRequested()) {
        // Read once, since the tick may change the frame rate and what is taken off must equal
        // what is ticked.
        double step = rt_.frameMs();
        carry_ -= step;
        rt_.tick(step);
    }
}

DisplayObject* HeadlessDriver::findIn(DisplayObject& from, const std::string& name) {
    if (!from.isContainer()) return nullptr;
    const auto& kids = static_cast<Container&>(from).children();
    // Later children are drawn on top, so the search runs backwards. A child's whole subtree is
    // searched before the sibling beneath it, and a hidden child rules out everything inside it.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        DisplayObject& child = **it;
        if (!child.visible()) continue;
        if (child.name() == name) return &child;
        if (DisplayObject* found = findIn(child, name)) return found;
    }
    return nullptr;
}

DisplayObject* HeadlessDriver::find(const std::string& path) const {
    DisplayObject* at = rt_.stage.get();
    std::size_t start = 0;
    while (at && start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string name = path.substr(start, end - start);
        // For the last name this gives size + 1, which ends the loop.
        start = end + 1;
        // Empty names are skipped, so "/a//b" finds the same as "a/b".
        if (!name.empty()) at = findIn(*at, name);
    }
    // A path without names never leaves the stage and counts as not found.
    return at == rt_.stage.get() ? nullptr : at;
}

Point HeadlessDriver::centreOf(const DisplayObject& object) {
    Rect r = object.boundsIn(nullptr);
    return {r.x + r.width / 2, r.y + r.height / 2};
}

void HeadlessDriver::send(InputEvent::Kind kind, Point p, int id) {
    rt_.post({kind, p, id});
    // A tap therefore takes two frames and a drag of 8 steps ten; these ticks leave carry_ alone.
    rt_.tick(rt_.frameMs());
}

bool HeadlessDriver::tap(const std::string& path) {
    DisplayObject* o = find(path);
    if (!o) return false;
    tap(centreOf(*o));
    return true;
}

void HeadlessDriver::tap(Point p) {
    send(InputEvent::Kind::PointerDown, p);
    send(InputEvent::Kind::PointerUp, p);
}

bool HeadlessDriver::drag(const std::string& from, const std::string& to) {
    DisplayObject* a = find(from);
    DisplayObject* b = find(to);
    // Both ends are looked up before the press, so a missing name never leaves the pointer down.
    if (!a || !b) return false;
    drag(centreOf(*a), centreOf(*b));
    return true;
}

void HeadlessDriver::drag(Point from, Point to, int steps) {
    send(InputEvent::Kind::PointerDown, from);
    for (int i = 1; i <= steps; ++i) {
        // From x = 0 to 80 in 8 steps the moves go to 10, 20 and so on up to 80, so the pointer is
        // at the target before it is released.
        double k = double(i) / steps;
        send(InputEvent::Kind::PointerMove, {from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k});
    }
    send(InputEvent::Kind::PointerUp, to);
}

void HeadlessDriver::back() {
    send(InputEvent::Kind::Back);
}
void HeadlessDriver::activate() {
    send(InputEvent::Kind::Activate);
}
void HeadlessDriver::deactivate() {
    send(InputEvent::Kind::Deactivate);
}

namespace {
void describe(const DisplayObject& o, int depth, std::ostringstream& out) {
    out << std::string(depth * 2, ' ') << (o.name().empty() ? "(unnamed)" : o.name());
    if (const auto* clip = dynamic_cast<const Clip*>(&o)) {
        out << " frame=" << clip->currentFrame() << "/" << clip->totalFrames();
        if (auto label = clip->currentLabel(); !label.empty()) out << " label=" << label;
    }
    Rect r = o.boundsIn(nullptr);
    out << (o.visible() ? " visible" : " hidden") << std::fixed << std::setprecision(0) << " bounds=" << r.x
        << "," << r.y << "," << r.width << "x" << r.height;
    if (const auto* t = dynamic_cast<const TextField*>(&o)) out << " text=\"" << t->text() << "\"";
    out << "\n";
    if (o.isContainer())
        for (const auto& c : static_cast<const Container&>(o).children()) describe(*c, depth + 1, out);
}
}  // namespace

std::string HeadlessDriver::tree(const DisplayObject* root) const {
    std::ostringstream out;
    describe(root ? *root : *rt_.stage, 0, out);
    return out.str();
}

std::string HeadlessDriver::sounds() const {
    std::ostringstream out;
    for (const auto& s : rt_.mixer.active())
        out << s.label << " at " << std::lround(s.positionMs) << " of " << std::lround(s.lengthMs) << " ms\n";
    return out.str();
}

}  // namespace rt
