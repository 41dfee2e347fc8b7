#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/core/app_context.h"
#include "tests/support/test_runtime.h"

namespace apptest {

// A clip placement of a bundle: a named inline clip of `frames` frames holding `children`, with a
// visible rectangle so that it has a size.
nlohmann::json clipChild(const std::string& name, int frames,
                         nlohmann::json children = nlohmann::json::array(), double w = 100, double h = 100,
                         bool centred = true);
// A named rectangle.
nlohmann::json rectChild(const std::string& name, double w, double h);
// The placement moved to (x, y), and scaled when `scale` is not 1.
nlohmann::json at(nlohmann::json placement, double x, double y, double scale = 1);
// The placement on frames `from` to `to` only.
nlohmann::json span(nlohmann::json placement, int from, int to);
// The placement's inline clip marked stopped.
nlohmann::json stopped(nlohmann::json placement);
// A text field "txt" 80 x 40 centred on its origin, showing "?".
nlohmann::json textChild();
// A bundle document whose root clip holds `children`.
std::string bundle(const nlohmann::json& children, int rootFrames = 1);

// The loading wipe (`clip` holding `circle_mask`) and a character transition (`clip` holding `char`).
std::string wipeBundle(int frames);
std::string characterBundle(int frames);
// The intro: `introMc` of `frames` frames and `skipBtn`.
std::string introBundle(int frames);

// A fresh headless runtime on a temporary install folder (or on `install`), and a fresh app context on it.
struct AppFixture : ::testing::Test {
    explicit AppFixture(std::filesystem::path install = {}) : t(std::move(install)), ctx(t.runtime) {}

    std::filesystem::path install() const { return t.runtime.files.installDir(); }
    // Writes a file under the install folder (a data path, single slashes).
    void writeFile(const std::string& dataPath, const std::string& bytes);
    // A short tone, as a data path's MP3.
    void writeMp3(const std::string& dataPath, int ms = 300);
    void frames(int n) { t.frames(n); }
    bool logged(const std::string& fragment) const { return t.runtime.log.contains(fragment); }
    // Channels of the mixer now playing a sound of that label.
    int playingCount(const std::string& label) const;
    bool playing(const std::string& label) const { return playingCount(label) > 0; }
    int startedCount(const std::string& label) const;

    rt::testing::TestRuntime t;
    AppContext ctx;
};

}  // namespace apptest
