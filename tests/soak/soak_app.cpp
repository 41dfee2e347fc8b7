/*
 * Drives one headless launch of the app as a child would: it starts the game on given folders,
 * ticks virtual time until a condition holds, and taps from the intro to home, to the sets and
 * into a set's path. The navigation steps wait through until, which advances the frames, and judge
 * by the live context and stage. Each step expects the screen the one before it ends on, and
 * returns false at the first tap or wait that fails.
 */
#include "tests/soak/soak_app.h"

#include "app/core/helper.h"
#include "app/data/progress_record.h"
#include "app/screens/selection_screen.h"
#include "app/screens/transitions.h"
#include "tests/support/test_runtime.h"

namespace soaktest {

namespace {

rt::RuntimeOptions optionsFor(const std::filesystem::path& install, const std::filesystem::path& storage,
                              unsigned seed) {
    auto o = rt::testing::TestRuntime::options(install, storage, 1280, 720);
    o.seed = seed;
    return o;
}

}  // namespace

SoakApp::SoakApp(const std::filesystem::path& install, const std::filesystem::path& storage, unsigned seed,
                 rt::Files::Watch watch)
    : runtime(optionsFor(install, storage, seed)), driver(runtime) {
    // Set before the launch, so that reads made during start-up are heard too.
    runtime.files.setWatch(std::move(watch));
    game_ = launchGame(runtime);
}

SoakApp::~SoakApp() {
    game_.reset();
}

AppContext& SoakApp::ctx() {
    return game_->context();
}

bool SoakApp::until(const std::function<bool()>& done, double limitMs) {
    // A condition that already holds costs no tick, and the test after the loop counts one met on
    // the last frame. done is called repeatedly, so it must bear that.
    const double deadline = runtime.now() + limitMs;
    while (!done() && runtime.now() < deadline) driver.advanceFrames(1);
    return done();
}

bool SoakApp::idle() {
    return !ctx().screenChange.pending() && !ctx().activeTransition;
}

bool SoakApp::still() {
    // The back key waits for a victory to end, as it waits for a screen change.
    const auto& victory = ctx().hooks.victoryShowing;
    return idle() && !ctx().screenChange.busy() && !(victory && victory());
}

bool SoakApp::settledOn(const std::string& screen, double limitMs) {
    return until([&] { return Helper::currentScreen == screen && idle(); }, limitMs);
}

bool SoakApp::reachable(const std::string& name) const {
    auto* object = driver.find(name);
    if (!object) return false;
    // The centre decides: x at 0 is inside, x equal to _width is outside.
    const rt::Point c = rt::HeadlessDriver::centreOf(*object);
    return c.x >= 0 && c.y >= 0 && c.x < Helper::_width && c.y < Helper::_height;
}

bool SoakApp::skipIntro() {
    if (!until([&] { return driver.find("skipBtn") != nullptr; }, 60'000)) return false;
    if (!driver.tap("skipBtn")) return false;
    if (!settledOn("HomeScreen")) return false;
    // The home screen's buttons come in.
    return until([&] { return reachable("playBtn"); }, 5'000);
}

bool SoakApp::toSelection() {
    if (!until([&] { return reachable("playBtn"); }, 5'000)) return false;
    driver.advanceMs(1300);  // the buttons' entrance ends
    // A tap given before may already be on its way there.
    if (Helper::currentScreen == "HomeScreen" && still() && !driver.tap("playBtn")) return false;
    return settledOn("Selection");
}

bool SoakApp::openSet(const std::string& setKey) {
    auto& selection = ctx().selectionScreen();
    // A child swipes the strip until the set's card is in view.
    if (!reachable(setKey)) {
        auto* card = driver.find(setKey);
        auto& scroller = selection.scroller();
        if (!card || !scroller) return false;
        // With a window 1280 wide, a card centred at 1500 gives dx 860. From scrollX 200 the
        // target is 1060, or 900 if maxScrollX is 900: a card near the end of the strip comes into
        // view without reaching the middle.
        const double dx = rt::HeadlessDriver::centreOf(*card).x - Helper::_width / 2;
        scroller->scrollTo(std::clamp(scroller->scrollX() + dx, 0.0, scroller->maxScrollX()), 0);
        driver.advanceFrames(2);
        if (!reachable(setKey)) return false;
    }
    return driver.tap(setKey) && settledOn("SubSelection");
}

std::optional<nlohmann::json> SoakApp::record() {
    return runtime.store.get(ProgressRecord::kRecord);
}

std::optional<SoakApp::Progress> SoakApp::progress(const std::string& setKey) {
    auto r = record();
    if (!r || !r->is_object() || !r->contains(setKey)) return std::nullopt;
    const auto& set = (*r)[setKey];
    // A field absent from the set's object reads as -1, while an absent record or set gives
    // nullopt.
    return Progress{set.value(ProgressRecord::kCharacterIsAt, -1),
                    set.value(ProgressRecord::kPathProgress, -1),
                    set.value(ProgressRecord::kCurrentPoint, -1)};
}

std::string describe(const SoakApp::Progress& p) {
    return "{CharacterIsAt " + std::to_string(p.characterIsAt) + ", PathProgress " +
           std::to_string(p.pathProgress) + ", CurrentPoint " + std::to_string(p.currentPoint) + "}";
}

}  // namespace soaktest
