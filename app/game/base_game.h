#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/bundle_children.h"
#include "app/core/names.h"
#include "app/game/game_kit.h"
#include "app/kit/shake.h"
#include "app/sound/kept_sound.h"
#include "runtime/core/owner.h"
#include "runtime/core/timers.h"
#include "runtime/display/clip.h"
#include "runtime/display/tweens.h"

class SoundManager;

// The part every mini-game shares: what the game manager calls (setHome, start, removeAllStuff), the
// start step, the "GameOver" announcement, and registrations that all belong to the game's own
// rt::Owner, so that removeAllStuff() leaves no listener, frame hook, timer, tween or sound of the game
// behind.
//
// Life of a game: made by the registry (its container goes on top of the stage), setHome() under the
// closed cover at the first "Transition_Over", start() at the second, gameOver() once after the last
// round, removeAllStuff() once when the child leaves.
//
// Contract for a game: declare hasHintButton(); take the playfield in setUp() and build the first round
// there or in firstRound(); do
// its own start in onStart() (the base has shown the buttons and spoken by then); run startStep() again
// where a later round starts; announce the end only through gameOver(), never by dispatching "GameOver"
// itself, so that it comes once and never after teardown.
class BaseGame {
  public:
    static constexpr const char* GAME_OVER = names::kGameOver;

    // `logName` heads every line of logProblem(), "Plane game" say.
    explicit BaseGame(const GameKit& kit, std::string logName = "Game");
    virtual ~BaseGame();
    BaseGame(const BaseGame&) = delete;
    BaseGame& operator=(const BaseGame&) = delete;

    // Keeps the six values, hides the home button (unless keepsHomeButtonVisible()), runs setUp(), adds
    // the hint button, runs firstRound() and listens for the next "Transition_Over" to start. Only the
    // first call counts.
    void setHome(const rt::ClipPtr& clip, const rt::DisplayObjectPtr& homeButton,
                 const rt::DisplayObjectPtr& nextButton, const std::string& letter,
                 std::vector<std::string>& wordArray, const std::string& type);
    // Runs the start step once: normally from the "Transition_Over" at the transition's end; the manager
    // calls it directly when the game was set up after that end (a late bundle).
    void start();
    // Complete teardown: cleanUp(), then the game kit (AppHooks::removeInstructionStuff), every
    // registration of the owner, the game's sounds, the background track and the shared effect sounds,
    // then the container. Runs once; later calls and the destructor do nothing more.
    void removeAllStuff();
    // The child is leaving and the cover closes: every registration and sound of the game ends now, so
    // nothing of it runs or calls back, while what it shows stays under the cover until removeAllStuff().
    void halt();

    bool isSetUp() const { return setUp_; }
    bool started() const { return started_; }
    bool finished() const { return gameOverSent_; }
    bool removed() const { return removed_; }
    const rt::ContainerPtr& container() const { return container_; }

  protected:
    // Under the closed cover, in this order: setUp() takes the playfield out of clip() into container();
    // the base adds the hint button above it when the game has one; firstRound() builds the first round
    // silently (a game may as well build it at the end of setUp(), below the hint button).
    virtual void setUp() = 0;
    virtual void firstRound() {}
    // Whether the game has the hint button (every game says, so that none forgets it).
    virtual bool hasHintButton() const = 0;
    // The start step: shows the home and next buttons, speaks the entry's instruction followed by
    // roundWord() (unless speaksAtStart() says not to), then runs onStart(). start() runs it first; a game
    // runs it again at the start of each later round, so the instruction and the word are heard again.
    void startStep();
    // The game's own part of the start step.
    virtual void onStart() {}
    virtual bool speaksAtStart() const { return true; }
    // The word spoken after the instruction; empty: the instruction alone.
    virtual std::string roundWord() const { return {}; }
    // The game's own teardown beyond the base's, run before it (a drag to stop, say); the kit, the
    // registrations and the sounds are the base's.
    virtual void cleanUp() {}
    // A game whose home button stays visible under the opening cover says so here.
    virtual bool keepsHomeButtonVisible() const { return false; }

    // Dispatches "GameOver" on the stage once, when the last victory's praise has been heard whole;
    // nothing after removeAllStuff().
    void gameOver();

    // Writes "<logName>: <what>" to the log: data the game cannot use, and what it does instead.
    void logProblem(const std::string& what) const;

    GameKit gameKit;
    rt::Owner& owner() { return owner_; }

    // The values of setHome. words() is the path data's own list for the entry, shared for the app's life.
    const rt::ClipPtr& clip() const { return clip_; }
    const rt::DisplayObjectPtr& homeButton() const { return homeButton_; }
    const rt::DisplayObjectPtr& nextButton() const { return nextButton_; }
    const std::string& letter() const { return letter_; }
    std::vector<std::string>& words() { return words_ ? *words_ : noWords_; }
    const std::string& type() const { return type_; }
    // The index of the running entry within the current set (GameKit::runningEntry).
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
    // The sound manager of the moment (leaving a game replaces it), for the background track.
    SoundManager& soundManager();

    // The wrong-answer jitter of the kit's Shake: x to x + 11 + a random amount below 5 over 0.1 s after
    // `delaySeconds`, six passes (or `passes`) from the starting x; then x is put back and `done` runs.
    // Shaking a target again cuts the running shake short first.
    void wrongShake(const rt::DisplayObjectPtr& target, double delaySeconds, std::function<void()> done = {},
                    int passes = Shake::kPasses);

    // Playfields. takeMainAct(): the root child "mainAct" at frame 1 sized to `scale` H at the stage
    // centre, then shown at frame 2, in container(); nullptr (logged) when absent. takePlayfield(): any
    // root child, sized and centred alike.
    rt::ClipPtr takeMainAct(double scale = 1.01);
    rt::DisplayObjectPtr takePlayfield(const std::string& name, double scale = 1.01);
    // The home button at 0.12 H in the top-left corner over the playfield; nothing when there is none.
    void placeHomeButton();
    // A named child (direct) of a container as the wanted type, nullptr when absent or of another type.
    template <typename T = rt::DisplayObject>
    static std::shared_ptr<T> child(const rt::DisplayObjectPtr& parent, const std::string& name) {
        return bundle::childAs<T>(parent, name);
    }

  private:
    void teardown();

    AppContext& ctx;

    std::string logName_;
    rt::Owner owner_;
    Shake shake_;
    rt::ContainerPtr container_;
    rt::ClipPtr clip_;
    rt::DisplayObjectPtr homeButton_, nextButton_;
    std::string letter_, type_;
    std::vector<std::string>* words_ = nullptr;
    std::vector<std::string> noWords_;
    std::vector<KeptSound> sounds_;
    rt::ListenerId startListener_ = 0;
    bool setUp_ = false, started_ = false, gameOverAsked_ = false, gameOverSent_ = false, removed_ = false;
};
