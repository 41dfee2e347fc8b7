/*
 * Builds in code the JSON bundles that the parent area's pop-ups load, and offers helpers that
 * install the gate's bundle and get through the gate. Each bundle is a tree of named children with
 * a size and a place. Tests find and tap those children by name, so the names are the contract:
 * passGate works because gateBundle names its digit keys n0 to n9 inside Numbers.
 */
#include "tests/parent/parent_bundles.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "app/parent/custom_rate_box.h"
#include "app/parent/parental_gate_handler.h"
#include "app/parent/settings_handler.h"
#include "runtime/backends/headless/headless.h"
#include "runtime/display/bundle.h"
#include "tests/app/app_fixture.h"

namespace parenttest {

using apptest::at;
using apptest::clipChild;
using nlohmann::json;

namespace {

json textChild(const std::string& name) {
    // The visible question mark lets a test tell a field that the gate has emptied from one it
    // never touched.
    return {{"name", name},
            {"text",
             {{"text", "?"},
              {"size", 20},
              {"color", "#000000"},
              {"width", 40},
              {"height", 30},
              {"align", "left"}}}};
}

}  // namespace

std::string settingsBundle() {
    // SoundBtn has two frames because the tests read frame 1 with music on and frame 2 with it
    // off.
    json parts = json::array({clipChild("cover", 1, json::array(), 1920, 1080),
                              at(clipChild("CloseBtn", 1, json::array(), 60, 60), 500, -400),
                              at(clipChild("SoundBtn", 2, json::array(), 100, 60), -300, -100),
                              at(clipChild("RateBtn", 1, json::array(), 100, 60), 300, -100),
                              at(clipChild("privacypolicy", 1, json::array(), 100, 60), -300, 200),
                              at(clipChild("termsofservice", 1, json::array(), 100, 60), 300, 200)});
    // Two frames again: the settings stand on frame 1 for IOS and on frame 2 for GP and Amazon.
    return apptest::bundle(json::array({clipChild("mc", 2, parts, 1920, 1080)}));
}

std::string gateBundle() {
    json answers = json::array();
    for (int i = 1; i <= 4; ++i) answers.push_back(at(textChild("ans" + std::to_string(i)), i * 50, 0));
    json keys = json::array();
    // Five keys to a row: n7 gets column 7 % 5 = 2 and row 7 / 5 = 1, so it sits at (120, 60).
    for (int d = 0; d <= 9; ++d)
        keys.push_back(
            at(clipChild("n" + std::to_string(d), 1, json::array(), 50, 50), (d % 5) * 60, (d / 5) * 60));
    // A key with no digit in its name, for checking that such a tap types nothing.
    keys.push_back(at(clipChild("nx", 1, json::array(), 50, 50), 0, 120));
    json parts =
        json::array({clipChild("backdrop", 1, json::array(), 1920, 1080),
                     at(clipChild("cancelBtn", 1, json::array(), 60, 60), 800, -450),
                     at(clipChild("cancelBtn1", 1, json::array(), 60, 60), -800, 400),
                     at(clipChild("bottombar", 1, json::array(), 1900, 40), 0, 500),
                     at(clipChild("AnsTxt", 1, answers, 10, 10), -600, -300),
                     at(clipChild("Numbers", 1, keys, 10, 10), 200, -100),
                     at(clipChild("restMc", 1, json::array({textChild("restTxt")}), 400, 300), 300, 0)});
    return apptest::bundle(json::array({clipChild("mc", 1, parts, 1920, 1080)}));
}

std::string rateBundle() {
    json parts = json::array({clipChild("cover", 1, json::array(), 1920, 1080),
                              at(clipChild("ratingMc", 1, json::array(), 100, 60), -300, 0),
                              at(clipChild("feedbackMc", 1, json::array(), 100, 60), 300, 0),
                              at(clipChild("CloseBtn", 1, json::array(), 60, 60), 500, -400)});
    return apptest::bundle(json::array({clipChild("popup", 1, parts, 1920, 1080)}));
}

void writeGateBundle(const std::filesystem::path& install) {
    const auto path = install / (std::string(ParentalGateHandler::kBundle) + rt::kBundleExtension);
    // Opening an ofstream creates no folders, so they have to exist first.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << gateBundle();
}

void passGate(rt::HeadlessDriver& driver) {
    // The keys can be tapped only once the gate has loaded, so the frames come before the typing.
    driver.advanceFrames(2);
    for (char d : std::string("1980")) driver.tap(std::string("Numbers/n") + d);
    // The extra 50 ms carry the clock past the delay, so the check has run on return.
    driver.advanceMs(ParentalGateHandler::kCheckDelayMs + 50);
}

}  // namespace parenttest
