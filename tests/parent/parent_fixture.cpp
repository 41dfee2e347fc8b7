/*
 * Sets up the state that the parent area's tests start from, and wraps their common steps. The
 * constructor resets the shared Helper fields first and then writes the bundles and sounds, so a
 * later show() finds its files.
 */
#include "tests/parent/parent_fixture.h"

#include "app/core/helper.h"
#include "app/core/names.h"
#include "app/parent/custom_rate_box.h"
#include "app/parent/parental_gate_handler.h"
#include "app/parent/rate_box.h"
#include "app/parent/rating_record.h"
#include "app/parent/settings_handler.h"
#include "tests/parent/parent_bundles.h"

namespace parenttest {

void writeParentData(apptest::AppFixture& f) {
    f.writeFile(std::string(SettingsHandler::kBundle) + rt::kBundleExtension, settingsBundle());
    f.writeFile(std::string(ParentalGateHandler::kBundle) + rt::kBundleExtension, gateBundle());
    f.writeFile(std::string(CustomRateBox::kBundle) + rt::kBundleExtension, rateBundle());
    for (const char* s : {SettingsHandler::kLinkSound, SettingsHandler::kSwitchSound,
                          SettingsHandler::kCloseSound, CustomRateBox::kClickSound})
        f.writeMp3(s, 50);
}

ParentFixture::ParentFixture() {
    Helper::setStageDimensions(*t.runtime.stage);
    // These fields are static and keep what an earlier test left. A test that wants another
    // platform must set it after construction, or this overwrites it.
    Helper::currentScreen = names::screen::kHomeScreen;
    Helper::currentPlatform = "GP";
    writeParentData(*this);
}

void ParentFixture::openSettings() {
    area().settings().show();
    frames(2);
}

void ParentFixture::type(const std::string& digits) {
    for (char d : digits) tap(std::string("Numbers/n") + d);
}

void ParentFixture::backKey() {
    keys.handle();
    frames(1);
}

void ParentFixture::passGate() {
    parenttest::passGate(t.driver);
}

// Before anything is saved this gives an empty object, so callers can look up keys without
// checking for a record.
nlohmann::json ParentFixture::ratings() const {
    return t.runtime.store.get(RatingRecord::kRecord).value_or(nlohmann::json::object());
}

}  // namespace parenttest
