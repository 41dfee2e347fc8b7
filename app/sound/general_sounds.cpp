/*
 * Picks effect and music files and hands them to the sound manager, which is asked for anew at
 * each call. Each kind of effect remembers its latest sound in a KeptSound of its own, and those
 * are what removeAllStuff stops.
 */
#include "app/sound/general_sounds.h"

#include "app/core/app_data.h"
#include "app/core/utilities.h"
#include "app/sound/sound_manager.h"

void GeneralSounds::switchSound() {
    // One index serves both kRight and kWrong, so the two sounds change as a pair and stay the
    // same until the next draw.
    effectIndex_ = Utilities::randomRange(random_, 0, 2);
}

int GeneralSounds::play(KeptSound& kept, const std::string& name, std::function<void()> callBack) {
    return kept.play(soundManager_(), std::string(AppData::SFXSound) + name + ".mp3", 1, std::move(callBack));
}

int GeneralSounds::playRIghtSound() {
    return play(right_, kRight[effectIndex_]);
}
int GeneralSounds::playWrongSound() {
    return play(wrong_, kWrong[effectIndex_]);
}

int GeneralSounds::playStarChimeSound(rt::Owner& owner, std::function<void()> callback) {
    // This check drops only the callback; it does not stop the chime.
    auto scoped = [life = owner.token(), callback = std::move(callback)] {
        if (callback && rt::isAlive(life)) callback();
    };
    return play(chime_, kStarChime[Utilities::randomRange(random_, 0, 1)], std::move(scoped));
}

int GeneralSounds::playDragSound() {
    return play(drag_, kDrag);
}

int GeneralSounds::playEatingSound() {
    return play(eating_, kEating[Utilities::randomRange(random_, 0, 1)]);
}

std::string GeneralSounds::homeMusic() {
    return std::string(AppData::BGSound) + kHomeMusic;
}

void GeneralSounds::playBgHome() {
    soundManager_().playBG(homeMusic());
}

void GeneralSounds::stopBgHome() {
    soundManager_().stopBG();
}

std::string GeneralSounds::playBg() {
    std::string track = kGameMusic[Utilities::randomRange(random_, 0, 4)];
    soundManager_().playBG(std::string(AppData::BGSound) + track);
    return track;
}

// Background music is not among the kept sounds, so it plays on.
void GeneralSounds::removeAllStuff() {
    right_.stop();
    wrong_.stop();
    drag_.stop();
    eating_.stop();
    chime_.stop();
}
