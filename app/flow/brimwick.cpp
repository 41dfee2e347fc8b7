/*
 * Takes the app from the logo to the home screen: the intro is shown, and its event leads to the
 * router's arrival there.
 */
#include "app/flow/brimwick.h"

#include <exception>

#include "app/core/app_context.h"
#include "app/core/names.h"
#include "app/data/json_database.h"
#include "app/flow/introvideo_handler.h"
#include "app/sound/sound_manager.h"

Brimwick::Brimwick(AppContext& ctx, rt::Stage& stage) : ctx_(ctx), stage_(stage) {
    stage_.setFrameRate(60);
    // An exception from the more-apps bar ends as a log line, so the app still starts without it.
    try {
        if (ctx_.moreAppsBar) ctx_.moreAppsBar->moreAppsInit();
    } catch (const std::exception& e) {
        ctx_.rt.log.write(std::string("MoreApps ERROR :- ") + e.what());
    } catch (...) {
        ctx_.rt.log.write("MoreApps ERROR :- unknown");
    }
}

void Brimwick::setHome() {
    // Called for its effect: the first call builds the database now, ahead of the screens.
    ctx_.jsonDatabase();
    stage_.setFrameRate(60);
    ctx_.introvideoHandler().show();
    stage_.addEventListener(IntrovideoHandler::kShowHomeScreen, owner_, [this] { showHomeScreen(); });
    ctx_.soundManager().initSoundObjects();
}

void Brimwick::showHomeScreen() {
    ctx_.screenRouter.arrive(names::target::kHomeScreen);
}
