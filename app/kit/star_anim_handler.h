#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/core/owner.h"
#include "runtime/display/clip.h"

namespace rt {
class Runtime;
}  // namespace rt
class AssetLoader;

// A small burst of stars on the clip that was answered rightly, in that clip's own layer. At most one
// burst at a time. One per app context.
class StarAnimHandler {
  public:
    static const std::string STAR_ANIM;  // the burst bundle's file name
    static constexpr const char* kFolder = "Brimwick_Data/";
    static constexpr const char* kMainAct = "mainAct";
    static constexpr const char* kStarAnimation = "starAnimation";
    // The bursts, one a frame label of "mainAct".
    static constexpr const char* kMulticolorStars = "multicolorstars";
    static constexpr const char* kMulticolorCircular = "multicolorcircular";
    static constexpr const char* kYellowCircularStars = "yellowcircularstars";
    static constexpr const char* kYellowStars = "yellowstars";
    static constexpr double kHeight = 0.025;  // of the stage height, in the target's parent's units

    explicit StarAnimHandler(rt::Runtime& runtime);
    ~StarAnimHandler();
    StarAnimHandler(const StarAnimHandler&) = delete;
    StarAnimHandler& operator=(const StarAnimHandler&) = delete;

    // Removes a running burst or a pending one, then plays the `starname` burst once on `target`. A
    // target gone or without a parent by the time the bundle arrives gets none.
    void showStars(const rt::ContainerPtr& container, const rt::DisplayObjectPtr& target,
                   const std::string& starname);
    void removeAllStuff();

    bool loading() const { return loading_; }
    // The running burst ("starAnimation"), or nullptr.
    const rt::ClipPtr& burst() const { return clip_; }
    const rt::ClipPtr& mainAct() const { return mainAct_; }

  private:
    void loaded(std::uint64_t run);
    void ended();
    void release();

    rt::Runtime& rt_;
    rt::Owner owner_;
    std::unique_ptr<AssetLoader> loader_;
    std::weak_ptr<rt::Container> container_;  // kept from the call; the burst goes on the target's parent
    std::weak_ptr<rt::DisplayObject> refObject_;
    std::string starname_;
    rt::ClipPtr mainAct_, clip_;
    int hookFrame_ = 0;
    bool loading_ = false;
    std::uint64_t run_ = 0;
};
