/*
 * Checks the command-line parser and the text scripts that tap, drag and wait on a headless stage.
 * Parser cases go through parse() and look at the error text first, because an empty error is what
 * marks the options as usable. Script cases share a stage with one button: run() plays a whole
 * script and returns how many steps failed, while the tap count and the text in out show what the
 * steps did.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "program/program_options.h"
#include "runtime/backends/headless/script.h"
#include "tests/support/test_runtime.h"

namespace {

// argv only points into the strings that args owns. The program name has to go in before the
// pointers are taken, since an insert at the front moves the strings; args then outlives the parse
// call.
ParsedOptions parse(std::vector<std::string> args) {
    args.insert(args.begin(), "brimwick");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return parseProgramOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(ProgramOptions, ReadsTheCommandLine) {
    auto p = parse({"--size", "800x600", "--headless", "--data", "/d", "--storage", "/s", "--seed", "9"});
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.options.width, 800);
    EXPECT_EQ(p.options.height, 600);
    EXPECT_TRUE(p.options.headless);
    EXPECT_EQ(p.options.seconds, 10);  // headless runs end by themselves
    EXPECT_EQ(p.options.dataDir, "/d");
    EXPECT_EQ(p.options.storageDir, "/s");
    EXPECT_EQ(p.options.seed, 9u);
}

// A refusal is a non-empty error. The rows cover a size that is incomplete, zero or not a number,
// a negative time, an option without its value, two modes that exclude each other, and an unknown
// option.
TEST(ProgramOptions, RefusesWhatItCannotUse) {
    for (std::vector<std::string> args : std::vector<std::vector<std::string>>{{"--size", "800"},
                                                                               {"--size", "0x0"},
                                                                               {"--size", "axb"},
                                                                               {"--seconds", "-1"},
                                                                               {"--data"},
                                                                               {"--headless", "--fullscreen"},
                                                                               {"--nope"}}) {
        EXPECT_NE(parse(args).error, "") << args[0];
    }
}

// A size wins over --fullscreen in either order, so the outcome must not depend on which option is
// read last. With no arguments the result is 1280x720 and not full screen.
TEST(ProgramOptions, FullScreenUnlessASizeIsAskedFor) {
    struct Case {
        std::vector<std::string> args;
        bool fullscreen;
        double width, height;
    };
    for (const auto& c : std::vector<Case>{{{}, false, 1280, 720},
                                           {{"--fullscreen"}, true, 1280, 720},
                                           {{"--fullscreen", "--size", "800x600"}, false, 800, 600},
                                           {{"--size", "800x600", "--fullscreen"}, false, 800, 600}}) {
        auto p = parse(c.args);
        ASSERT_EQ(p.error, "");
        EXPECT_EQ(p.options.fullscreen, c.fullscreen) << ::testing::PrintToString(c.args);
        EXPECT_EQ(p.options.width, c.width) << ::testing::PrintToString(c.args);
        EXPECT_EQ(p.options.height, c.height) << ::testing::PrintToString(c.args);
    }
}

// The script steps, on a stage with one button.
struct ScriptTest : ::testing::Test {
    // The holder stays at the stage's origin, so the button covers x 200 to 300 and y 100 to 150,
    // with 250,125 as its centre.
    void SetUp() override {
        auto button = rt::Container::create();
        button->setName("playBtn");
        auto face = rt::Shape::create();
        face->fillRect(0, 0, 100, 50, 0x00ff00);
        button->addChild(face);
        button->setPosition(200, 100);
        holder->setName("HomeScreenContainer");
        holder->addChild(button);
        t.runtime.stage->addChild(holder);
        button->on(rt::PointerType::Tap, owner, [&](rt::PointerEvent&) { ++taps; });
    }
    int run(const std::string& text) {
        std::istringstream in(text);
        // The callback supplies the name that the screen step prints.
        rt::ScriptRunner runner(t.driver, out, [] { return std::string("HomeScreen"); });
        return runner.run(in);
    }
    rt::testing::TestRuntime t;
    rt::Owner owner;
    rt::ContainerPtr holder = rt::Container::create();
    std::ostringstream out;
    int taps = 0;
};

TEST_F(ScriptTest, StepsActOnTheStage) {
    // The tap at 10 10 hits nothing and still counts as a success: only a tap by name needs to
    // find its target.
    EXPECT_EQ(
        run("# a comment\n\ntap HomeScreenContainer/playBtn\ntap 250 125\ntap 10 10\nwait 1000\nscreen\n"
            "tree playBtn\nquit\ntap playBtn\n"),
        0);
    EXPECT_EQ(taps, 2);  // the step after quit never runs
    EXPECT_NE(out.str().find("screen: HomeScreen"), std::string::npos);
    EXPECT_NE(out.str().find("playBtn visible bounds=200,100,100x50"), std::string::npos);
    EXPECT_GE(t.runtime.now(), 1000);
}

TEST_F(ScriptTest, OnceTheAppAsksToQuitLaterStepsDoNothing) {
    auto quitter = rt::Container::create();
    quitter->setName("quitBtn");
    auto face = rt::Shape::create();
    face->fillRect(0, 0, 50, 50, 0xff0000);
    quitter->addChild(face);
    quitter->setPosition(500, 100);
    holder->addChild(quitter);
    quitter->on(rt::PointerType::Tap, owner, [&](rt::PointerEvent&) { t.runtime.requestQuit(); });
    // The unknown step wiggle would count as a failure if it were tried, so a result of 0 shows
    // that steps after the quit request are skipped, not run. The clock check shows the same for
    // the wait.
    EXPECT_EQ(run("tap playBtn\ntap quitBtn\nscreen\ntap playBtn\nwiggle\nwait 1000\n"), 0);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(out.str().find("screen: "), std::string::npos);
    EXPECT_LT(t.runtime.now(), 1000);
}

TEST_F(ScriptTest, DragMovesFromOneObjectToAnother) {
    rt::Owner o;
    auto button = std::static_pointer_cast<rt::Container>(holder->getChildByName("playBtn"));
    button->on(rt::PointerType::Down, o, [&](rt::PointerEvent&) { button->startDrag(); });
    t.runtime.stage->on(rt::PointerType::Up, o, [&](rt::PointerEvent&) { button->stopDrag(); });
    // The press lands 50,25 inside the button and the drag keeps that offset: 650 - 50 = 600 and
    // 425 - 25 = 400.
    EXPECT_EQ(run("drag 250 125 to 650 425\n"), 0);
    EXPECT_DOUBLE_EQ(button->x(), 600);
    EXPECT_DOUBLE_EQ(button->y(), 400);
}

TEST_F(ScriptTest, FailingStepsAreReportedAndTheRestRuns) {
    // The first four steps fail, each for its own reason: no such object, no such step, a wait
    // that is not a number, drag ends that cannot be resolved. A failure does not stop the script,
    // so the last tap still lands.
    EXPECT_EQ(run("tap nothing\nwiggle\nwait soon\ndrag a b\ntap playBtn\n"), 4);
    EXPECT_EQ(taps, 1);
    EXPECT_NE(out.str().find("script: unknown step: wiggle"), std::string::npos);
}

}  // namespace
