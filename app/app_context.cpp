#include "app/app_context.h"

#include "app/app_data.h"
#include "app/general_sounds.h"
#include "app/helper.h"
#include "app/introvideo_handler.h"
#include "app/json_database.h"
#include "app/sound_manager.h"
#include "app/transitions.h"
#include "app/utilities.h"

AppContext::AppContext(rt::Runtime& runtime) : rt(runtime) {
    Helper::reset();
    AppData::reset();
    Transitions::inTransition = false;
    Utilities::reset();
}

AppContext::~AppContext() {
    // The transition and the intro use the sound manager; they go first.
    activeTransition.reset();
    intro_.reset();
    sound_.reset();
    general_.reset();
    json_.reset();
    Utilities::reset();
}

SoundManager& AppContext::soundManager() {
    if (!sound_) sound_ = std::make_unique<SoundManager>(*this);
    return *sound_;
}

void AppContext::destroySoundManager() {
    if (!sound_) return;
    // Moved out first, so a callback run meanwhile that asks for the manager gets a fresh one.
    auto old = std::move(sound_);
    old->destroy();
}

GeneralSounds& AppContext::generalSounds() {
    if (!general_) general_ = std::make_unique<GeneralSounds>(*this);
    return *general_;
}

JsonDatabase& AppContext::jsonDatabase() {
    if (!json_) json_ = std::make_unique<JsonDatabase>(*this);
    return *json_;
}

IntrovideoHandler& AppContext::introvideoHandler() {
    if (!intro_) intro_ = std::make_unique<IntrovideoHandler>(*this);
    return *intro_;
}
