#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/core/app_data.h"
#include "app/core/helper.h"
#include "runtime/display/container.h"
#include "tests/app/app_fixture.h"

namespace kittest {

// The app fixture with the stage recorded, and a game container at the stage origin as the games have.
struct KitFixture : apptest::AppFixture {
    KitFixture() {
        Helper::setStageDimensions(*t.runtime.stage);
        game->setName("GameContainer");
        t.runtime.stage->addChild(game);
    }

    double W() const { return Helper::_width; }
    double H() const { return Helper::_height; }
    double now() const { return t.runtime.now(); }

    // Ticks one frame at a time until `done` holds; false when it still does not after `maxMs`.
    bool runUntil(const std::function<bool()>& done, double maxMs = 60000) {
        const double end = now() + maxMs;
        while (!done()) {
            if (now() > end) return false;
            frames(1);
        }
        return true;
    }
    void runMs(double ms) { t.driver.advanceMs(ms); }

    // The data path of a sound as the app asks for it (folder constants keep their doubled slash), and
    // the same file for writing.
    static std::string asked(const char* folder, const std::string& name) {
        return std::string(folder) + name;
    }
    static std::string onDisk(const char* folder, const std::string& name) {
        std::string path = asked(folder, name);
        for (std::size_t at; (at = path.find("//")) != std::string::npos;) path.erase(at, 1);
        return path;
    }
    void writeSound(const char* folder, const std::string& name, int ms) {
        writeMp3(onDisk(folder, name), ms);
    }

    rt::ContainerPtr game = rt::Container::create();
};

}  // namespace kittest
