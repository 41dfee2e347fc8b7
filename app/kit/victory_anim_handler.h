#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/sound/kept_sound.h"
#include "runtime/core/owner.h"
#include "runtime/display/clip.h"

class AppContext;
class AssetLoader;

// The full-screen victory animation between rounds and at a game's end, with a random praise voice and
// the success sound; it calls the game back when it has ended. One per app context.
class VictoryAnimHandler {
  public:
    static const std::string STAR_ANIM;  // the default victory bundle, the only one the games use
    static constexpr const char* kFolder = "Brimwick_Data/GameSWFs/Victory Animations/";
    static constexpr const char* kMainAct = "mainAct";
    static constexpr const char* kClip = "clip";
    static constexpr const char* kSuccessSound = "Success star pop screen.mp3";

    explicit VictoryAnimHandler(AppContext& ctx);
    ~VictoryAnimHandler();
    VictoryAnimHandler(const VictoryAnimHandler&) = delete;
    VictoryAnimHandler& operator=(const VictoryAnimHandler&) = delete;

    // Loads the bundle (empty name: STAR_ANIM) and plays it in the container; at the end of its `clip`
    // the animation goes and `callback` runs, unless `owner` has been torn down meanwhile. Refused (false,
    // logged) while another victory loads or plays. A bundle that cannot be used is logged and the game
    // is called back on a later tick, so its next round still comes.
    bool showVictory(const rt::ContainerPtr& container, const std::string& victoryName, rt::Owner& owner,
                     std::function<void()> callback);
    bool showVictory(const rt::ContainerPtr& container, const std::string& victoryName = {});
    // Cancels a victory that loads or plays, without calling back, and stops its sounds.
    void removeAllStuff();
    // The game is being left: a victory still loading never shows, a praise still waiting for the word
    // never plays, and no call back comes. One on show stays, silent, until the game's teardown.
    void leave();

    // Runs `fn` once the praise of the victory shown last has been heard whole (at once when none is
    // due), unless `owner` has been torn down meanwhile. A victory cancelled or left owes no praise.
    void whenPraiseEnded(rt::Owner& owner, std::function<void()> fn);
    bool praiseDue() const { return praiseDue_; }

    // Loading or playing: the device back key waits.
    bool showing() const;
    bool loading() const { return loading_; }
    // The playing animation, from its start until it ends or is cancelled.
    const rt::ClipPtr& clip() const { return clip_; }
    const rt::ClipPtr& mainAct() const { return mainAct_; }
    // The frame of "mainAct" shown, 1 or 2; 0 before the first victory.
    int variant() const { return variant_; }
    int successSoundId() const { return vicSound_.id(); }
    int appreciationSoundId() const { return appreciationSound_.id(); }
    // The praise voices in their current shuffled order; the first one was played last.
    const std::vector<std::string>& praiseOrder() const { return praise_; }

  private:
    bool start(const rt::ContainerPtr& container, const std::string& victoryName, rt::OwnerToken owner,
               std::function<void()> callback);
    void loaded(std::uint64_t run);
    void praise(std::uint64_t run);
    void praiseEnded();
    void ended();
    void failed(const std::string& why);
    void cancel();

    AppContext& ctx_;
    rt::Owner owner_;  // the end hook and the deferred call-back of a failure
    std::unique_ptr<AssetLoader> loader_;
    std::weak_ptr<rt::Container> container_;
    std::function<void()> callback_;
    rt::OwnerToken callbackOwner_;
    std::string victoryName_;
    rt::ClipPtr mainAct_, clip_;
    int hookFrame_ = 0;
    int variant_ = 0;
    bool loading_ = false;
    bool praiseDue_ = false;  // from the victory's start until its praise has ended
    std::vector<std::pair<rt::OwnerToken, std::function<void()>>> afterPraise_;
    std::uint64_t run_ = 0;
    KeptSound vicSound_, appreciationSound_;
    std::vector<std::string> praise_;
};
