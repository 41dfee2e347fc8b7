#include "app/screens/screen_routes.h"

#include "app/core/app_context.h"
#include "app/core/names.h"
#include "app/screens/homescreen.h"
#include "app/screens/selection_screen.h"
#include "app/screens/sub_selection_screen.h"

void addScreenWays(AppContext& ctx) {
    AppContext* c = &ctx;
    auto& router = ctx.screenRouter;
    router.add(names::target::kHomeScreen,
               {.arrive = [c](const ScreenArrival&) { c->homescreen().showHomeScreen(); }});
    router.add(names::target::kSelectionScreen,
               {.arrive = [c](const ScreenArrival&) { c->selectionScreen().showSelectionScreen(); }});
    router.add(names::target::kSubSelectionScreen, {.arrive = [c](const ScreenArrival& arrival) {
                   c->subSelectionScreen().showSubSelectionScreen(arrival.playNextGame);
               }});
}

void addScreenBackRows(AppContext& ctx) {
    AppContext* c = &ctx;
    // The back key acts only on a screen that stands, with its bundle or without: after a wipe has taken
    // one down, its name stays until the next screen has loaded or failed to.
    ctx.backKeyRows.add(names::screen::kSelection, "screens", [c] {
        if (c->selectionScreen().standing()) c->selectionScreen().goHome();
    });
    ctx.backKeyRows.add(names::screen::kSubSelection, "screens", [c] {
        if (c->subSelectionScreen().standing()) c->subSelectionScreen().removeAllStuff();
    });
}
