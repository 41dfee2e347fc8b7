/*
 * Empties a request and stops its channel; id and flags stay.
 */
#include "app/sound/sound_rqst.h"

void SoundRqst::clean(rt::Mixer& mixer) {
    path.clear();
    callBack = nullptr;
    sound.reset();
    if (channel) mixer.stop(channel);
    channel = 0;
}
