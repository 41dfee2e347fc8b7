#pragma once

#include <memory>
#include <string>

#include "app/core/asset_loader.h"
#include "app/core/names.h"
#include "app/sound/kept_sound.h"
#include "runtime/core/owner.h"
#include "runtime/core/timers.h"
#include "runtime/display/clip.h"
#include "runtime/display/scroller.h"

class AppContext;

// The path screen of the current set: a star per entry, signboards, and the character standing on the
// entry last opened. A tapped star opens its game (the character walks there first when it is the next
// star); shown with automatic advance, the character walks on by itself and the next game opens.
class SubSelectionScreen {
  public:
    static constexpr const char* kScrollName = names::target::kSubSelectionScreen;  // named after its screen
    static constexpr const char* kTapClick = "Pop Click 2.mp3";
    static constexpr const char* kBackClick = "Catch click-full.mp3";
    static constexpr double kWalkSeconds = 0.8;
    static constexpr double kWaitMs = 1000;

    explicit SubSelectionScreen(AppContext& ctx);
    ~SubSelectionScreen();
    SubSelectionScreen(const SubSelectionScreen&) = delete;
    SubSelectionScreen& operator=(const SubSelectionScreen&) = delete;

    // At a transition's midpoint, with its automatic-advance flag.
    void showSubSelectionScreen(bool playNextGame = false);
    // Opens entry `index`, walking the character there first when it is the next star along.
    void moveMonster(int index, bool firstEntry = false);
    // The midpoint callback of a game-opening transition after a walk.
    void updateProgress(int index);
    // The back action (back button, back key): the way back to the set selection.
    void removeAllStuff();
    // The teardown, handed to the transitions this screen starts.
    void removeScreen();

    bool shown() const { return shown_; }
    // Shown, or up without its bundle: either way the back key leads to the set selection from here.
    bool standing() const { return shown_ || broken_; }
    bool playNextGame() const { return playNextGame_; }
    int characterIsAt() const { return characterIsAt_; }
    const rt::ContainerPtr& container() const { return container_; }
    const rt::ClipPtr& path() const { return path_; }
    const rt::ClipPtr& character() const { return character_; }
    const rt::DisplayObjectPtr& backButton() const { return backButton_; }
    const std::shared_ptr<rt::Scroller>& scroller() const { return scroller_; }

    // The number in a path child's name: after the first underscore, up to a further one; 0 if none.
    static int childNumber(const std::string& name);
    // The path bundle of a set: "Brimwick_Data/" + set key + "_SubSelection" + the bundle extension.
    static std::string bundleFile(const std::string& setKey);

  private:
    void loaded(const rt::BundlePtr& bundle);
    void layout();
    void placeStars();
    void scrollToCharacter(const rt::DisplayObjectPtr& star);
    void armTaps();
    void disarmTaps();
    void tapped(const std::string& name);
    void advance();
    void openGame(int index, bool walked);
    rt::ClipPtr star(int index) const;
    rt::ClipPtr board(int index) const;
    rt::Point spotOf(const rt::DisplayObjectPtr& star) const;
    void finishAllDone();
    void broken();

    AppContext& ctx_;
    rt::Owner owner_;  // everything of one showing
    rt::Owner taps_;   // the taps of the stars, the character and the back button
    std::unique_ptr<AssetLoader> loader_;
    rt::ContainerPtr container_;
    rt::DisplayObjectPtr clip_, backButton_;
    rt::ClipPtr path_, character_;
    rt::ContainerPtr hitArea_;
    std::shared_ptr<rt::Scroller> scroller_;
    KeptSound selectionSnd_, backBtnSnd_;
    int characterIsAt_ = 0;
    int pathProgress_ = 0;
    int setLength_ = 0;
    std::string setKey_;
    bool playNextGame_ = false;
    bool shown_ = false;
    bool broken_ = false;
    bool transitionEnded_ = false;  // the transition that brought this showing has ended
    bool opening_ = false;          // a game (or the way back) has been chosen
    bool allDonePending_ = false;   // the transition flag is to be cleared at the transition's end
};
