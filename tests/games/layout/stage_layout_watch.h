#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "runtime/backends/sdl/offscreen.h"
#include "runtime/display/display_object.h"
#include "runtime/display/stage.h"
#include "tests/games/layout/stage_cover_watch.h"

namespace gametest {

// Looks at the stage frame by frame, as a child's eye would, and notes what the child cannot see or
// tap. A piece is a caption (a text field with text), anything that takes a press or a tap, or a clip
// of one of the given names (characters, bubbles, stars). At each of its resting frames (its stage
// bounds unchanged for a third of a second) a piece that shows on the stage must lie within the safe
// area (the stage height, and ±0.667 H of the centre: the 4:3 width) and clear of the buttons; once per
// piece, hiding it must change what is drawn where it stands, over what lies behind it (whatever is drawn
// over it hidden meanwhile). A caption must fit its field on one line.
// A piece wholly off the stage is parked, not shown, and is not looked at. No piece may be covered by
// another at rest (StageCoverWatch), but for the exemptions.
class StageLayoutWatch {
  public:
    static constexpr int kRestFrames = StageCoverWatch::kRestFrames;
    static constexpr double kSafeHalfWidth = 2.0 / 3.0;  // of H
    static constexpr double kTolerance = 1.5;            // pixels
    static constexpr int kReadablePixels = 8;            // smaller type is not yet shown

    StageLayoutWatch(rt::Stage& stage, std::set<std::string> named,
                     const std::vector<StageCoverWatch::Exemption>& exemptions = {});

    // The buttons' objects; each counts while it shows on the stage.
    void setButtons(std::vector<rt::DisplayObjectPtr> buttons) { buttons_ = std::move(buttons); }
    // Drawn into to compare a piece shown and hidden; without one, colours are not looked at.
    void setCanvas(rt::OffscreenCanvas* canvas) {
        canvas_ = canvas;
        covers_.setCanvas(canvas);
    }
    // Frames after which nothing is looked at, for a transition cover or a pop-up over the game.
    void setPaused(bool paused) { paused_ = paused; }

    // After each tick.
    void frame();

    // One line each: what and where; each fault once. A piece that barely showed counts only if it never
    // showed at any of its resting frames.
    std::vector<std::string> faults() const;
    // The pieces seen at rest at least once, by name.
    const std::set<std::string>& piecesSeen() const { return seen_; }
    // Writes the frame as a PNG, the canvas drawn first.
    void savePng(const std::string& file);

  private:
    struct Track {
        std::weak_ptr<rt::DisplayObject> object;
        rt::Rect bounds;
        int still = 0;
        bool checked = false;
        std::uint64_t lastFrame = 0;
    };
    struct Piece {
        rt::DisplayObject* object;
        std::string label;
        bool caption;
    };

    rt::Rect drawn(const rt::DisplayObject& o);
    void collect(rt::DisplayObject& o, double alpha, const std::string& path, std::vector<Piece>& out);
    bool isButton(const rt::DisplayObject& o) const;
    std::vector<rt::Rect> buttonRects() const;
    void checkPlace(const Piece& p, const rt::Rect& b, const std::vector<rt::Rect>& buttons);
    void checkCaption(const Piece& p);
    void checkColour(const Piece& p, const rt::Rect& b);
    void fault(const std::string& key, const std::string& line);

    rt::Stage& stage_;
    std::set<std::string> named_;
    std::vector<rt::DisplayObjectPtr> buttons_;
    rt::OffscreenCanvas* canvas_ = nullptr;
    rt::TextMeter meter_;
    bool paused_ = false;
    std::uint64_t frame_ = 0;
    std::map<const rt::DisplayObject*, Track> tracks_;
    std::set<std::string> faultKeys_, seen_, coloured_, measured_;
    std::vector<std::string> faults_;
    std::map<std::string, std::string> unseen_;
    StageCoverWatch covers_;
};

}  // namespace gametest
