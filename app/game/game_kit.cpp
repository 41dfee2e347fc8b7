/*
 * Binds the kit to the app's own objects by reference, so every copy sees the same ones.
 */
#include "app/game/game_kit.h"

#include "app/core/app_context.h"

GameKit::GameKit(AppContext& app)
    : rt(app.rt),
      instruction(app.instructionHandler()),
      victory(app.victoryAnimHandler()),
      stars(app.starAnimHandler()),
      hand(app.handTutorial()),
      sounds(app.generalSounds()),
      runningEntry(app.runningEntry),
      app_(app) {}
