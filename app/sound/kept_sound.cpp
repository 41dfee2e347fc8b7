/*
 * Ties a sound id to the manager that gave it; a new play replaces the id without stopping the
 * earlier sound.
 */
#include "app/sound/kept_sound.h"

#include "app/sound/sound_manager.h"

int KeptSound::play(SoundManager& sound, const std::string& path, int times, std::function<void()> callBack) {
    manager_ = &sound;
    life_ = sound.life();
    id_ = sound.playSound(path, times, std::move(callBack));
    return id_;
}

void KeptSound::stop() {
    if (id_ && rt::isAlive(life_)) manager_->stopSound(id_);
    drop();
}
