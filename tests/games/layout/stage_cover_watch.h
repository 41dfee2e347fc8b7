#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "runtime/backends/sdl/offscreen.h"
#include "runtime/display/display_object.h"
#include "runtime/display/stage.h"

namespace gametest {

// Notes a piece the child must see or tap that another piece drawn above it covers while both rest: a
// character's bubble over a letter slot, a choice over a word. A piece covers with the parts of it that
// rest (a bubble that stays while its speaker jumps beneath it); a part in motion or fading (a piece
// dragged across, a character jumping, praise going) covers nothing. What a piece holds is part of it (a
// letter in its slot, a caption on its card), though its art drawn above a piece it holds covers that (a
// character's fruit over its own bubble's words); other pieces that may lie on one another (by design, or a
// known fault of the art) are named in the exemptions, each with its reason. Covered is judged by pixels: of
// what the piece shows over what lies behind it, what the cover changes. A piece under a veil (art over the
// whole stage, such as the victory's between rounds) waits for it and is not judged.
class StageCoverWatch {
  public:
    // A covered piece and its cover, matched against their labels (paths from the stage), and why they
    // may lie on one another.
    struct Exemption {
        std::string covered, cover, reason;
    };
    struct Piece {
        rt::DisplayObject* object;
        std::string label;
        rt::Rect bounds;  // as drawn, on the stage
        bool resting;
    };
    using Drawn = std::function<rt::Rect(const rt::DisplayObject&)>;

    static constexpr int kRestFrames = 8;
    // Pixels of a piece's edge that a neighbour may touch: the renderer's rounding at either side.
    static constexpr int kEdgePixels = 2;

    StageCoverWatch(rt::Stage& stage, Drawn drawn, const std::vector<Exemption>& exemptions);

    void setCanvas(rt::OffscreenCanvas* canvas) { canvas_ = canvas; }
    // Forgets what rests, for a transition cover or a pop-up over the game.
    void pause() { leaves_.clear(); }
    // After each tick, with the pieces of the frame.
    void frame(const std::vector<Piece>& pieces);

    // One line each; each covered piece and cover once.
    const std::vector<std::string>& faults() const { return faults_; }

  private:
    struct LeafTrack {
        std::weak_ptr<rt::DisplayObject> object;
        rt::Rect bounds;
        double alpha = 1;
        int still = 0;
        std::uint64_t lastFrame = 0;
    };
    struct Cover {
        std::string label;
        rt::Rect bounds;
        std::vector<rt::DisplayObject*> leaves;
    };

    void trackLeaves(rt::DisplayObject& o, double alpha);
    bool exempt(const std::string& covered, const std::string& cover) const;
    std::vector<Cover> coversOf(const Piece& p, const std::vector<Piece>& pieces,
                                const std::set<rt::DisplayObject*>& over) const;
    void judge(const Piece& p, const std::vector<Cover>& covers, const std::vector<rt::DisplayObject*>& over);

    rt::Stage& stage_;
    Drawn drawn_;
    std::vector<std::pair<std::regex, std::regex>> exemptions_;
    rt::OffscreenCanvas* canvas_ = nullptr;
    std::uint64_t frame_ = 0;
    std::map<const rt::DisplayObject*, LeafTrack> leaves_;
    std::vector<rt::DisplayObject*> veils_;                   // this frame's
    std::map<const rt::DisplayObject*, std::string> judged_;  // each piece's covers when last judged
    std::set<std::string> faultKeys_;
    std::vector<std::string> faults_;
};

}  // namespace gametest
