#pragma once

#include <functional>
#include <string>

#include "app/sound/kept_sound.h"
#include "runtime/core/owner.h"

class SoundManager;
namespace rt {
class Random;
}  // namespace rt

// The shared effect sets and the choice of home and game music, on top of the sound manager.
class GeneralSounds {
  public:
    // These sounds live for the app's life, and leaving a game replaces the sound manager: `soundManager`
    // answers the one that stands (made when there is none).
    GeneralSounds(rt::Random& random, std::function<SoundManager&()> soundManager)
        : random_(random), soundManager_(std::move(soundManager)) {}

    void switchSound();
    int playRIghtSound();
    int playWrongSound();
    // `callback` runs when the chime ends (at once when its file is missing), unless `owner` has been torn
    // down by then.
    int playStarChimeSound(rt::Owner& owner, std::function<void()> callback);
    int playDragSound();
    int playEatingSound();
    void playBgHome();
    void stopBgHome();
    // The home music's data path.
    static std::string homeMusic();
    // Returns the drawn track's file name.
    std::string playBg();
    void removeAllStuff();

    int effectIndex() const { return effectIndex_; }

    static constexpr const char* kRight[3] = {"SfxWindChime16", "SfxWindChime2", "SfxWindChime3"};
    static constexpr const char* kWrong[3] = {"Wrong answer", "Sfx wrong", "SfxComputerError15"};
    static constexpr const char* kStarChime[2] = {"SfxWindChime16", "SfxWindChime3"};
    static constexpr const char* kDrag = "Whistle2";
    static constexpr const char* kEating[2] = {"EatingSwallowing1", "AppleChew5"};
    static constexpr const char* kHomeMusic = "Medium_bg.mp3";
    static constexpr const char* kGameMusic[5] = {"Light_Sound - Happy Kids bg.mp3", "Kids Fun bg.mp3",
                                                  "Children2_bg.mp3", "Children1_bg.mp3", "children_bg.mp3"};

  private:
    int play(KeptSound& kept, const std::string& name, std::function<void()> callBack = {});

    rt::Random& random_;
    std::function<SoundManager&()> soundManager_;
    int effectIndex_ = 0;
    KeptSound right_, wrong_, drag_, eating_, chime_;
};
