#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/names.h"
#include "app/sound/kept_sound.h"
#include "runtime/core/owner.h"
#include "runtime/core/timers.h"
#include "runtime/display/clip.h"
#include "runtime/display/tweens.h"

class AppContext;

// The part every mini-game shares: what the game manager calls (setHome, start, removeAllStuff), the
// "GameOver" announcement, and registrations that all belong to the game's own rt::Owner, so that
// removeAllStuff() leaves no listener, frame hook, timer, tween or sound of the game behind.
//
// Life of a game: made by the registry (its container goes on top of the stage), setHome() under the
// closed cover at the first "Transition_Over", start() at the second, gameOver() once after the last
// round, removeAllStuff() once when the child leaves.
class BaseGame {
  public:
    static constexpr const char* GAME_OVER = names::kGameOver;

    explicit BaseGame(AppContext& ctx);
    virtual ~BaseGame();
    BaseGame(const BaseGame&) = delete;
    BaseGame& operator=(const BaseGame&) = delete;

    // Keeps the six values, hides the home button (unless keepsHomeButtonVisible()), runs setUp() and
    // listens for the next "Transition_Over" to start. Only the first call counts.
    void setHome(const rt::ClipPtr& clip, const rt::DisplayObjectPtr& homeButton,
                 const rt::DisplayObjectPtr& nextButton, const std::string& letter,
                 std::vector<std::string>& wordArray, const std::string& type);
    // The start step, once: normally from the "Transition_Over" at the transition's end; the manager
    // calls it directly when the game was set up after that end (a late bundle).
    void start();
    // Complete teardown: cleanUp(), then the game kit (AppHooks::removeInstructionStuff), every
    // registration of the owner, the game's sounds, the background track and the shared effect sounds,
    // then the container. Runs once; later calls and the destructor do nothing more.
    void removeAllStuff();

    bool isSetUp() const { return setUp_; }
    bool started() const { return started_; }
    bool finished() const { return gameOverSent_; }
    bool removed() const { return removed_; }
    const rt::ContainerPtr& container() const { return container_; }

  protected:
    // Under the closed cover: take the playfield out of clip() into container() and build the first
    // round silently. The word-puzzle games add no hint button; the others call the kit from here.
    virtual void setUp() = 0;
    // The start step. The base shows the home and next buttons; a game overrides it to speak its
    // instruction (calling BaseGame::startGame() too) and may call it again at the start of each round.
    virtual void startGame();
    // The game's own teardown beyond the base's, run before it (a drag to stop, say); the kit, the
    // registrations and the sounds are the base's.
    virtual void cleanUp() {}
    // A game whose home button stays visible under the opening cover says so here.
    virtual bool keepsHomeButtonVisible() const { return false; }

    // Dispatches "GameOver" on the stage once; nothing after removeAllStuff().
    void gameOver();

    AppContext& ctx;
    rt::Owner& owner() { return owner_; }

    // The values of setHome. words() is the path data's own list for the entry, shared for the app's life.
    const rt::ClipPtr& clip() const { return clip_; }
    const rt::DisplayObjectPtr& homeButton() const { return homeButton_; }
    const rt::DisplayObjectPtr& nextButton() const { return nextButton_; }
    const std::string& letter() const { return letter_; }
    std::vector<std::string>& words() { return words_ ? *words_ : noWords_; }
    const std::string& type() const { return type_; }
    // The index of the running entry within the current set (AppContext::runningEntry).
    int gameIndex() const;

    // Registrations, all cancelled by removeAllStuff().
    rt::ListenerId listen(const std::string& stageEvent, std::function<void()> fn);
    void unlisten(const std::string& stageEvent, rt::ListenerId id);
    rt::ListenerId onPointer(const rt::DisplayObjectPtr& target, rt::PointerType type,
                             rt::PointerListener fn);
    rt::ListenerId onTap(const rt::DisplayObjectPtr& target, std::function<void()> fn);
    void offPointer(const rt::DisplayObjectPtr& target, rt::PointerType type, rt::ListenerId id);
    rt::ListenerId onEnterFrame(std::function<void()> fn);
    void offEnterFrame(rt::ListenerId id);
    rt::TimerId after(double ms, std::function<void()> fn);
    void cancelTimer(rt::TimerId id);
    rt::TweenId tweenTo(const rt::DisplayObjectPtr& target, double seconds, rt::TweenProps props,
                        rt::TweenOptions options = {});
    rt::TweenId tweenFrom(const rt::DisplayObjectPtr& target, double seconds, rt::TweenProps props,
                          rt::TweenOptions options = {});
    void killTweensOf(const rt::DisplayObjectPtr& target);
    // A frame hook that clears itself before it acts. A label that the clip lacks sets nothing (logged).
    void onFrame(const rt::ClipPtr& clip, const rt::FrameRef& frame, std::function<void()> fn);
    void onLastFrame(const rt::ClipPtr& clip, std::function<void()> fn);
    void clearFrame(const rt::ClipPtr& clip, const rt::FrameRef& frame);
    // A one-shot sound whose id the game keeps; its callback never runs once the game is torn down.
    int playSound(const std::string& path, int times = 1, std::function<void()> callBack = {});
    void stopSound(int id);

    // The wrong-answer jitter: x to x + 11 + a random amount below 5 over 0.1 s after `delaySeconds`,
    // six passes from the starting x; then x is put back and `done` runs.
    void wrongShake(const rt::DisplayObjectPtr& target, double delaySeconds, std::function<void()> done = {});

    // Playfields. takeMainAct(): the root child "mainAct" at frame 1 sized to `scale` H at the stage
    // centre, then shown at frame 2, in container(); nullptr (logged) when absent. takePlayfield(): any
    // root child, sized and centred alike.
    rt::ClipPtr takeMainAct(double scale = 1.01);
    rt::DisplayObjectPtr takePlayfield(const std::string& name, double scale = 1.01);
    // A named child (direct) of a container as the wanted type, nullptr when absent or of another type.
    template <typename T = rt::DisplayObject>
    static std::shared_ptr<T> child(const rt::DisplayObjectPtr& parent, const std::string& name) {
        auto c = std::dynamic_pointer_cast<rt::Container>(parent);
        return c ? std::dynamic_pointer_cast<T>(c->getChildByName(name)) : nullptr;
    }

  private:
    void teardown();

    rt::Owner owner_;
    rt::ContainerPtr container_;
    rt::ClipPtr clip_;
    rt::DisplayObjectPtr homeButton_, nextButton_;
    std::string letter_, type_;
    std::vector<std::string>* words_ = nullptr;
    std::vector<std::string> noWords_;
    std::vector<KeptSound> sounds_;
    rt::ListenerId startListener_ = 0;
    bool setUp_ = false, started_ = false, gameOverSent_ = false, removed_ = false;
};
