/*
 * Turns a press of the back key into the action registered for Helper::currentScreen. The rows
 * live in the context's table, so this handler only adds its own two and looks up the rest.
 */
#include "app/flow/back_key_handler.h"

#include "app/core/app_context.h"
#include "app/core/helper.h"
#include "app/core/names.h"

namespace {
constexpr const char* kArea = "flow";
}

BackKeyHandler::BackKeyHandler(AppContext& ctx) : ctx_(ctx) {
    namespace screen = names::screen;
    addIgnored(screen::kIntroVideo);
    // The row holds the context and the shared counter, not this handler, so it stays valid
    // without it.
    addRow(screen::kHomeScreen, [c = &ctx_, count = exitCount_] {
        // A press that closes the more-apps page is used up and does not count towards quitting.
        if (c->moreAppsBar && c->moreAppsBar->hideMoreAppsPage()) return;
        // The first press makes the count 1 and does nothing; the second makes it 2 and quits.
        // Nothing here sets it back, so the presses need not be consecutive.
        if (++*count >= 2) c->rt.requestQuit();
    });
}

void BackKeyHandler::addRow(const std::string& screen, Action action) {
    ctx_.backKeyRows.add(screen, kArea, std::move(action));
}

void BackKeyHandler::addIgnored(const std::string& screen) {
    ctx_.backKeyRows.ignore(screen, kArea);
}

bool BackKeyHandler::hasRow(const std::string& screen) const {
    return ctx_.backKeyRows.has(screen);
}

void BackKeyHandler::handle() {
    // A pending change counts as running, so two quick presses cannot start two transitions.
    if (ctx_.screenChange.busy()) return;
    if (ctx_.hooks.victoryShowing && ctx_.hooks.victoryShowing()) return;
    // A copy: the row may replace itself.
    if (const auto* row = ctx_.backKeyRows.action(Helper::currentScreen)) {
        auto action = *row;
        rt::guarded(ctx_.rt.log, "back key", action);
    }
}
