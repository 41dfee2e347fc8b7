#pragma once

#include <optional>
#include <string>

#include "runtime/engine/runtime.h"

namespace rt {

// Drives a Runtime on a virtual clock, as a child or a test would: by frames or milliseconds, and with
// input aimed at points or at objects named by path.
class HeadlessDriver {
  public:
    explicit HeadlessDriver(Runtime& runtime) : rt_(runtime) {}

    void advanceFrames(int frames);
    // Ticks at the stage frame rate (which may change on the way) until `ms` have passed.
    void advanceMs(double ms);
    bool quitRequested() const { return rt_.quitRequested(); }

    // A path is names separated by "/": each is looked up among the visible descendants of the previous
    // one at any depth (the first from the stage), topmost first.
    DisplayObject* find(const std::string& path) const;
    static DisplayObject* findIn(DisplayObject& from, const std::string& name);
    // The centre of an object's stage bounds.
    static Point centreOf(const DisplayObject& object);

    bool tap(const std::string& path);
    void tap(Point p);
    bool drag(const std::string& from, const std::string& to);
    void drag(Point from, Point to, int steps = 8);
    void back();
    void activate();
    void deactivate();

    // One line an object: name, frame and label, visible, stage bounds, text.
    std::string tree(const DisplayObject* root = nullptr) const;
    // One line a playing sound.
    std::string sounds() const;

  private:
    void send(InputEvent::Kind kind, Point p = {}, int id = 0);
    Runtime& rt_;
    double carry_ = 0;
};

}  // namespace rt
