#pragma once

#include <functional>
#include <map>
#include <string>
#include <variant>

#include "runtime/core/owner.h"
#include "runtime/display/container.h"
#include "runtime/display/symbols.h"

namespace rt {

using FrameRef = std::variant<int, std::string>;

// Frame state of a clip: the playhead, labels and frame hooks. The clip keeps the children.
class Timeline {
  public:
    int current = 1;
    int total = 1;
    bool playing = true;
    const std::map<std::string, int>* labels = nullptr;

    // One function turns a frame number or a label into a frame; an unknown label is logged and yields
    // nothing, numbers are held within 1..total.
    std::optional<int> resolve(const FrameRef& ref, const std::string& clipName) const;
    std::string labelAt(int frame) const;

    struct Hook {
        std::uint64_t id = 0;
        OwnerToken owner;
        std::uint64_t ownerKey = 0;
        std::function<void()> fn;
    };
    std::map<int, Hook> hooks;
    std::uint64_t nextHookId = 1;
    int hookDepth = 0;  // >0 while a hook of this clip runs
};

// A timeline clip: frames from 1, labels, children that belong to spans of frames, frame hooks.
class Clip : public Container {
  public:
    static std::shared_ptr<Clip> create();
    ~Clip() override;
    static std::shared_ptr<Clip> create(SymbolDefPtr symbol, std::optional<bool> stopped = std::nullopt);

    void play() { timeline_.playing = true; }
    void stop() { timeline_.playing = false; }
    void gotoAndPlay(const FrameRef& frame);
    void gotoAndStop(const FrameRef& frame);
    void nextFrame();
    void prevFrame();
    bool isPlaying() const { return timeline_.playing; }
    int currentFrame() const { return timeline_.current; }
    int totalFrames() const { return timeline_.total; }
    std::string currentLabel() const { return timeline_.labelAt(timeline_.current); }
    // Labels in frame order.
    std::vector<std::pair<std::string, int>> labels() const;
    std::optional<int> frameOf(const std::string& label) const;

    // One hook per frame; setting it again replaces it. It runs when the playhead arrives on the frame by
    // playing, looping or a go-to, after the frame's children exist.
    void setFrameHook(const FrameRef& frame, Owner& owner, std::function<void()> fn);
    void clearFrameHook(const FrameRef& frame);
    void clearFrameHooks();
    bool hasFrameHook(int frame) const { return timeline_.hooks.count(frame) != 0; }

    // One step of the playhead, for the stage's timeline phase.
    void advance();

    const SymbolDefPtr& symbol() const { return symbol_; }

  private:
    Clip() = default;
    void moveTo(int frame, bool runHook);
    void syncChildren();
    void applyKeys(DisplayObject& child, const PlacementDef& placement) const;
    void runHook(int frame);

    SymbolDefPtr symbol_;
    const ClipDef* def_ = nullptr;
    std::vector<DisplayObjectPtr> instances_;
    Timeline timeline_;
    Lifeline lifeline_;
};

using ClipPtr = std::shared_ptr<Clip>;

}  // namespace rt
