#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "runtime/engine/input.h"

namespace rt {

// Turns what the window reports into runtime input, with no SDL types so that the rules can be tested
// apart from a window: the left mouse button and the first finger down are pointer 0, further fingers
// take the lowest free id from 1; activation changes are reported once per change; runs of moves of one
// pointer collapse into the last, so a busy mouse costs one hit test a frame.
class InputTranslator {
  public:
    InputTranslator(double stageWidth, double stageHeight) : width_(stageWidth), height_(stageHeight) {}

    // Mouse, in stage coordinates; buttons count from 1 (left).
    void mouseButton(bool down, int button, Point p);
    void mouseMotion(Point p);
    // Touch, with positions in 0..1 across the window.
    void fingerDown(std::int64_t finger, double nx, double ny);
    void fingerMotion(std::int64_t finger, double nx, double ny);
    void fingerUp(std::int64_t finger, double nx, double ny);

    void back();
    void quit();
    // The app is active while its window has the focus, is not minimised and the app is not in the
    // background; each flag moves on its own, and only a change of the whole sends an event.
    void focus(bool has);
    void minimised(bool is);
    void background(bool is);
    bool active() const { return focused_ && !minimised_ && !background_; }

    // What came in since the last call, in order.
    std::vector<InputEvent> take();

  private:
    void push(InputEvent::Kind kind, Point p = {}, int id = 0);
    void update(bool& flag, bool value);
    Point toStage(double nx, double ny) const { return {nx * width_, ny * height_}; }

    double width_, height_;
    bool mouseDown_ = false;
    std::map<std::int64_t, int> fingers_;
    bool focused_ = true, minimised_ = false, background_ = false;
    std::vector<InputEvent> events_;
};

}  // namespace rt
