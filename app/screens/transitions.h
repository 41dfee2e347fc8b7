#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/core/asset_loader.h"
#include "app/core/names.h"
#include "app/core/screen_router.h"
#include "runtime/core/owner.h"
#include "runtime/display/clip.h"
#include "runtime/sound/mixer.h"

class AppContext;

// What a screen change is asked for with. Only the name and the target are needed. Every field has an
// initializer, so designated initializers may leave any out.
struct TransitionRequest {
    std::string name{};    // the cover's bundle file: Transitions::Transition_1 or a character transition
    std::string target{};  // a names::target
    std::function<void()> removeParent{};  // under the closed cover: tears the screen being left down
    std::function<void()> callBack{};      // right after removeParent
    int gameIndex = 0;                     // towards a game: the entry to play
    rt::DisplayObjectPtr backButton{};     // towards a game: its home button
    bool playNextGame = false;             // towards the path screen: walk on to the next star
    std::function<void()> refused{};       // the change does not happen (see showTransition)
};

// One screen change under a cover: the loading wipe or a character transition. Made by showTransition,
// held by the context until its end. It knows no screen: it takes the context's ScreenRouter ways, out
// of the current screen as the cover goes up and to the target under it.
class Transitions : public std::enable_shared_from_this<Transitions> {
  public:
    static constexpr const char* Transition_Over = names::kTransitionOver;
    static const std::string Transition_1;  // the loading wipe's bundle file
    static constexpr const char* kFolder = "Brimwick_Data/GameSWFs/Transitions/";
    static constexpr const char* kWipeSound = "Cartoon Magic Walk Up.mp3";
    static constexpr const char* kCharacterSound = "spelling-game-win.mp3";

    // Refused (false, logged) while another screen change is pending or running, and when the name is
    // not one file name or the bundle is missing; the guard is then free again at once. `refused` runs
    // exactly once if the change does not happen: at once for those, or later when the bundle turns out
    // unreadable or lacks its cover; never once the cover is up. When it runs this change holds the guard
    // no more, so it may ask for another.
    static bool showTransition(AppContext& ctx, TransitionRequest request);

    explicit Transitions(AppContext& ctx) : ctx_(ctx) {}
    ~Transitions();
    Transitions(const Transitions&) = delete;
    Transitions& operator=(const Transitions&) = delete;

    bool isWipe() const { return wipe_; }
    const rt::ClipPtr& cover() const { return cover_; }
    // The cover's animation (`circle_mask` or `char`).
    const rt::ClipPtr& anim() const { return anim_; }
    const rt::ClipPtr& animation() const { return anim_; }
    rt::ChannelId soundChannel() const { return soundChannel_; }
    int midpointFrame() const;

  private:
    bool start(const std::string& name);
    void setUp(const rt::BundlePtr& bundle);
    void fail(const std::string& why);
    void refuse();
    void wipeMidpoint();
    void nextScreen();
    void raiseCover();
    void end();

    AppContext& ctx_;
    rt::Owner owner_;
    AssetLoader* loader_ = nullptr;
    std::unique_ptr<AssetLoader> loaderHolder_;
    std::string name_;
    std::string target_;
    std::function<void()> removeParent_;
    std::function<void()> callBack_;
    std::function<void()> refused_;
    ScreenArrival arrival_;
    bool wipe_ = true;
    rt::ClipPtr cover_;
    rt::ClipPtr anim_;
    rt::ChannelId soundChannel_ = 0;
    rt::ListenerId stepper_ = 0;
    bool ended_ = false;
};
