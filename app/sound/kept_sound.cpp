/*
 * Plays a sound and remembers its id with the manager's generation, so that stop() reaches the
 * sound only while that same manager is still in place.
 */
#include "app/sound/kept_sound.h"

#include "app/core/app_context.h"
#include "app/sound/sound_manager.h"

int KeptSound::play(AppContext& ctx, const std::string& path, int times, std::function<void()> callBack) {
    auto& sound = ctx.soundManager();
    manager_ = sound.generation();
    id_ = sound.playSound(path, times, std::move(callBack));
    return id_;
}

void KeptSound::stop(AppContext& ctx) {
    if (id_ && ctx.hasSoundManager() && ctx.soundManager().generation() == manager_)
        ctx.soundManager().stopSound(id_);
    drop();
}
