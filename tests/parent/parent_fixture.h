#pragma once

#include <string>

#include "app/flow/back_key_handler.h"
#include "app/parent/parent_area.h"
#include "tests/app/app_fixture.h"

namespace parenttest {

// The parent area's three bundles and its sounds, written into the fixture's install folder.
void writeParentData(apptest::AppFixture& f);

// The parent area's three bundles and sounds on a small install folder, over a stand-in home screen.
struct ParentFixture : apptest::AppFixture {
    ParentFixture();

    ParentArea& area() { return ctx.parentArea(); }
    rt::RecordingPlatform& platform() { return t.platform(); }
    const std::vector<std::string>& opened() { return platform().recordedLinks().opened; }
    bool tap(const std::string& path) { return t.driver.tap(path); }
    void ms(double n) { t.driver.advanceMs(n); }
    // Opens the settings and lets them load.
    void openSettings();
    // Types the digits on the gate's keypad.
    void type(const std::string& digits);
    // Lets an asked-for gate load and passes it with a grown-up's year.
    void passGate();
    void backKey();
    nlohmann::json ratings() const;
    int sounds(const char* path) const { return startedCount(path); }

    BackKeyHandler keys{ctx};
};

// A fixture of its own for one row of a table, inside a test.
template <typename Fixture>
struct Fresh final : Fixture {
    void TestBody() override {}
};

}  // namespace parenttest
