/*
 * Runs the app with one of three screen bundles broken in one of four ways and checks that the
 * back key still works from that screen. Each test breaks the file, launches, goes to the broken
 * screen through the intact ones before it, then presses back level by level until two presses at
 * home quit. Every screen change is settled before the next input, so a press does not land in the
 * middle of a transition.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/core/helper.h"
#include "app/core/names.h"
#include "tests/app/screens_fixture.h"

namespace apptest {
namespace {

namespace screen = names::screen;
using nlohmann::json;

// A screen bundle broken in one way; whatever it is, the back key leads one level up from that screen,
// and two presses at home quit.
enum class Fault { Missing, Truncated, Garbage, WithoutItsChildren };

struct BrokenScreenCase {
    const char* file;
    Fault fault;
};

// Names the case when a test of it fails.
void PrintTo(const BrokenScreenCase& c, std::ostream* os) {
    // Indexed by the value of Fault, so the words must keep the order of the enumerators, here and
    // in describe.
    static const char* kFault[] = {"missing", "truncated", "garbage", "childless"};
    *os << c.file << " " << kFault[static_cast<int>(c.fault)];
}

std::string describe(const ::testing::TestParamInfo<BrokenScreenCase>& info) {
    static const char* kFault[] = {"missing", "truncated", "garbage", "childless"};
    std::string name = info.param.file;
    // Test names may hold only letters, digits and underscores, so the name is cut at the dot:
    // "Set_1_SubSelection.bwb" with Missing becomes "Set_1_SubSelection_missing".
    name = name.substr(0, name.find('.'));
    return name + "_" + kFault[static_cast<int>(info.param.fault)];
}

class BrokenScreenTest : public ScreensFixture, public ::testing::WithParamInterface<BrokenScreenCase> {
  protected:
    // Has to run before launch, so that the app meets the broken file from the start.
    void breakIt() {
        const auto file = install() / "Brimwick_Data" / GetParam().file;
        switch (GetParam().fault) {
            case Fault::Missing:
                std::filesystem::remove(file);
                break;
            case Fault::Truncated: {
                // Half of a valid document: it begins well and ends in the middle.
                std::string whole = bundle(json::array({clipChild("clip", 1)}));
                writeFile(std::string("Brimwick_Data/") + GetParam().file, whole.substr(0, whole.size() / 2));
                break;
            }
            case Fault::Garbage:
                // The length is given because of the zero byte inside: without it the string would
                // end after six of the eight bytes.
                writeFile(std::string("Brimwick_Data/") + GetParam().file,
                          std::string("\x89PNG\r\n\0\xff", 8));
                break;
            case Fault::WithoutItsChildren:
                // A well-formed bundle that parses, but its one child is "decor", so the children
                // the screen looks up by name are not there.
                writeFile(std::string("Brimwick_Data/") + GetParam().file,
                          bundle(json::array({clipChild("decor", 1)})));
                break;
        }
    }
    // A back press, then the screen change it starts run to its end.
    void back() {
        t.driver.back();
        // A fatal failure here leaves only this helper; the test that called it goes on with its
        // own checks.
        ASSERT_TRUE(settle());
        frames(30);
    }
    void twoPressesAtHomeQuit() {
        EXPECT_EQ(Helper::currentScreen, screen::kHomeScreen);
        EXPECT_FALSE(t.runtime.quitRequested());
        t.driver.back();
        frames(2);
        // The first press alone must not quit, which is why the state is checked between the two.
        EXPECT_FALSE(t.runtime.quitRequested()) << "one press";
        t.driver.back();
        frames(2);
        EXPECT_TRUE(t.runtime.quitRequested());
    }
};

TEST_P(BrokenScreenTest, TheBackKeyLeadsOneLevelUpAndTwoPressesAtHomeQuit) {
    breakIt();
    const std::string file = GetParam().file;
    // The home screen comes up at launch, so there is nothing to tap on the way and no level above
    // it: the two presses follow at once.
    if (file == "HomeScreen.bwb") {
        launch();
        ASSERT_TRUE(settle());
        frames(30);
        twoPressesAtHomeQuit();
        return;
    }
    launch();
    ASSERT_TRUE(settle());
    ASSERT_TRUE(tap("playBtn"));
    ASSERT_TRUE(settle());
    frames(30);
    if (file == "Set_1_SubSelection.bwb") {
        // Fatal, since the tap on "Set_1" below needs the intact set selection to be showing.
        ASSERT_EQ(Helper::currentScreen, screen::kSelection);
        ASSERT_TRUE(tap("Set_1"));
        ASSERT_TRUE(settle());
        frames(30);
        // Even with its bundle broken the sub-selection counts as the current screen, so one press
        // leads to the set selection and not past it.
        EXPECT_EQ(Helper::currentScreen, screen::kSubSelection);
        back();
    }
    // From the set selection, broken or reached back from the broken path, home.
    EXPECT_EQ(Helper::currentScreen, screen::kSelection);
    back();
    twoPressesAtHomeQuit();
}

// Three files times four faults, twelve tests, each named by describe.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenScreenTest,
                         ::testing::Values(BrokenScreenCase{"HomeScreen.bwb", Fault::Missing},
                                           BrokenScreenCase{"HomeScreen.bwb", Fault::Truncated},
                                           BrokenScreenCase{"HomeScreen.bwb", Fault::Garbage},
                                           BrokenScreenCase{"HomeScreen.bwb", Fault::WithoutItsChildren},
                                           BrokenScreenCase{"SelectionScreen.bwb", Fault::Missing},
                                           BrokenScreenCase{"SelectionScreen.bwb", Fault::Truncated},
                                           BrokenScreenCase{"SelectionScreen.bwb", Fault::Garbage},
                                           BrokenScreenCase{"SelectionScreen.bwb", Fault::WithoutItsChildren},
                                           BrokenScreenCase{"Set_1_SubSelection.bwb", Fault::Missing},
                                           BrokenScreenCase{"Set_1_SubSelection.bwb", Fault::Truncated},
                                           BrokenScreenCase{"Set_1_SubSelection.bwb", Fault::Garbage},
                                           BrokenScreenCase{"Set_1_SubSelection.bwb",
                                                            Fault::WithoutItsChildren}),
                         describe);

}  // namespace
}  // namespace apptest
