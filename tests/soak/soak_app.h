#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/core/app_context.h"
#include "app/flow/launch.h"
#include "runtime/backends/headless/headless.h"
#include "runtime/engine/runtime.h"
#include "tests/games/game_player.h"

namespace soaktest {

// One launch of the app, as a process start would make it: a seeded runtime on the given install and
// storage folders and the app started on it through the ordinary start-up.
class SoakApp {
  public:
    // `watch`, when given, hears every data path the app asks for from its first read on.
    SoakApp(const std::filesystem::path& install, const std::filesystem::path& storage, unsigned seed = 7,
            rt::Files::Watch watch = {});
    ~SoakApp();  // the app goes before the runtime it runs on
    SoakApp(const SoakApp&) = delete;
    SoakApp& operator=(const SoakApp&) = delete;

    AppContext& ctx();
    gametest::TestApp app() { return {runtime, driver, ctx()}; }

    // Ticks frame by frame until `done` holds, at most `limitMs` of virtual time.
    bool until(const std::function<bool()>& done, double limitMs);
    // No screen change under way and no transition on the stage.
    bool idle();
    // Idle, and nothing holds the way to another screen (a walk on the path, a victory): buttons and keys
    // work.
    bool still();
    bool settledOn(const std::string& screen, double limitMs = 60'000);
    // Whether `name` is on the stage, visible, and inside the window (where a finger can reach it).
    bool reachable(const std::string& name) const;

    // From the intro to the home screen, to the set selection, to a set's path screen, as a child taps.
    bool skipIntro();
    bool toSelection();
    bool openSet(const std::string& setKey);

    // The progress record's object for a set.
    struct Progress {
        int characterIsAt = -1, pathProgress = -1, currentPoint = -1;
        bool operator==(const Progress&) const = default;
    };
    std::optional<Progress> progress(const std::string& setKey);
    std::optional<nlohmann::json> record();

    rt::Runtime runtime;
    rt::HeadlessDriver driver;

  private:
    std::unique_ptr<Game> game_;
};

std::string describe(const SoakApp::Progress& p);

}  // namespace soaktest
