/*
 * Checks loading bundles, JSON documents that describe clips, shapes and symbols. A test writes a
 * document into the install directory and asks t.runtime.bundles to load it; the call itself just
 * registers the request. Running frames then delivers the answer, either a BundlePtr to the first
 * callback or an error text to the second. Exported symbols become creatable through
 * t.runtime.symbols and stay so after the bundle is released.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "runtime/display/bundle.h"
#include "tests/support/test_runtime.h"

namespace rt {
namespace {

// Main is marked stopped and Spinner is not, so one document serves both the check that the root
// stands still and the check that a child plays on. Badge alone is exported.
const char* kIntro = R"({
  "format": "brimwick-bundle", "version": 1, "root": "Main", "exports": ["Badge"],
  "symbols": {
    "Main": { "type": "clip", "frames": 2, "stopped": true,
              "children": [ { "name": "introMc", "symbol": "Spinner" },
                            { "name": "skipBtn", "shape": { "rects": [ { "w": 50, "h": 20, "color": "#00ff00", "alpha": 0 } ] } } ] },
    "Spinner": { "type": "clip", "frames": 5 },
    "Badge": { "type": "clip", "frames": 3, "children": [ { "name": "label", "text": { "text": "Hi" } } ] }
  }
})";

struct BundleTest : ::testing::Test {
    // Replaces a file of the same name. The stream is a temporary that closes at the end of its
    // statement, so the text is on disk before the path is returned.
    std::filesystem::path write(const std::string& name, const std::string& text) {
        auto path = t.runtime.files.installDir() / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    testing::TestRuntime t;
    Owner owner;
};

TEST_F(BundleTest, LoadCompletesOnALaterTickWithExportsCreatableByName) {
    BundlePtr loaded;
    t.runtime.bundles.load(
        owner, write("intro.bwb", kIntro), [&](BundlePtr b) { loaded = b; }, nullptr);
    // Neither the callback nor the export may take effect inside load(); both wait for the tick.
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(t.runtime.symbols.has("Badge"));
    t.frames(1);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->child("introMc"));
    EXPECT_FALSE(loaded->root()->isPlaying());
    auto badge = std::dynamic_pointer_cast<Clip>(t.runtime.symbols.create("Badge"));
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->totalFrames(), 3);
    EXPECT_TRUE(badge->getChildByName("label"));
}

TEST_F(BundleTest, ChildrenMovedOutKeepPlayingAfterReleaseWhileTheRestStops) {
    BundlePtr loaded;
    t.runtime.bundles.load(
        owner, write("intro.bwb", kIntro), [&](BundlePtr b) { loaded = b; }, nullptr);
    t.frames(1);
    ASSERT_TRUE(loaded);
    auto spinner = std::dynamic_pointer_cast<Clip>(loaded->child("introMc"));
    // Adding the spinner to the stage takes it out of the bundle's root, which is what lets it
    // survive the release below.
    t.runtime.stage->addChild(spinner);
    auto root = loaded->root();
    loaded->release();
    loaded.reset();
    t.frames(3);
    // The spinner starts on frame 1 and three ticks take it to 4. Standing still or restarting on
    // release would give another number.
    EXPECT_EQ(spinner->currentFrame(), 4);
    EXPECT_TRUE(t.runtime.symbols.create("Badge"));  // exports outlive their loader
}

// Each document is broken in one way; every one must fail as a load with a line that says why.
TEST_F(BundleTest, BadDocumentsAreFailedLoads) {
    struct Case {
        std::string doc;
        std::string why;
    };
    // Opens the document up to the definition of symbol M. Each case appends that definition and
    // then two braces, for the symbol table and the document.
    const std::string head = R"({"format":"brimwick-bundle","version":1,"root":"M","symbols":{"M":)";
    // Both are valid JSON well under a megabyte, and both once took the parser through the stack's end:
    // clips inside clips thousands deep, and a flat list of symbols each holding the next.
    std::string deepInline = head + R"({"type":"clip")";
    // Each round opens a child clip inside the one before. The second loop closes clip, child
    // entry and list in turn, so the text stays well formed and depth is its one fault.
    for (int i = 0; i < 5000; ++i) deepInline += R"(,"children":[{"clip":{"type":"clip")";
    for (int i = 0; i < 5000; ++i) deepInline += "}}]";
    deepInline += "}}}";
    std::string symbolChain = R"({"format":"brimwick-bundle","version":1,"root":"s0","symbols":{)";
    // s0 holds s1, s1 holds s2, and so on to s20000, which has no children. Every name exists and
    // none repeats along the way, so neither the unknown-symbol nor the holds-itself check can be
    // what refuses it.
    for (int i = 0; i < 20000; ++i)
        symbolChain += "\"s" + std::to_string(i) + R"(":{"type":"clip","children":[{"symbol":"s)" +
                       std::to_string(i + 1) + "\"}]},";
    symbolChain += R"("s20000":{"type":"clip"}}})";
    std::vector<Case> cases = {
        {"not json at all", "JSON"},
        {R"({"format":"other","version":1})", "format"},
        {head + R"({"type":"clip","frames":0}}})", "frames"},
        {head + R"({"type":"clip","frames":2,"labels":{"x":3}}}})", "label"},
        {head + R"({"type":"clip","children":[{"symbol":"Nope"}]}}})", "Nope"},
        {head + R"({"type":"clip","children":[{"symbol":"M"}]}}})", "itself"},
        {head + R"({"type":"shape"}}})", "root must be a clip"},
        {head + R"({"type":"clip","frames":3,"children":[{"shape":{},"from":2,"to":5}]}}})", "span"},
        {head + R"({"type":"clip","children":[{"shape":{"rects":[{"w":1,"h":1,"color":"red"}]}}]}}})",
         "colour"},
        {head + R"({"type":"clip","children":[{"bitmap":{"image":"none"}}]}}})", "image"},
        {head + R"({"type":"wobble"}}})", "type"},
        {deepInline, "nested deeper"},
        {symbolChain, "symbols deep"},
    };
    // Every case reuses the name bad.bwb. That works because the tick at the end of a round
    // answers the load before the next round overwrites the file.
    for (const auto& c : cases) {
        std::string error;
        bool loaded = false;
        t.runtime.bundles.load(
            owner, write("bad.bwb", c.doc), [&](BundlePtr) { loaded = true; },
            [&](const std::string& e) { error = e; });
        t.frames(1);
        EXPECT_FALSE(loaded) << c.doc;
        // The reason is a fragment looked for inside the error, so the rest of the wording may
        // change freely.
        EXPECT_NE(error.find(c.why), std::string::npos) << c.doc << " -> " << error;
    }
}

// Asked for from inside a tick (a timer, a listener, a hook), a load still answers on a later tick.
TEST_F(BundleTest, ALoadAskedForDuringATickAnswersOnALaterOne) {
    auto path = write("intro.bwb", kIntro);
    std::uint64_t askedIn = 0, loadedIn = 0, readIn = 0;
    // A timer with no delay runs in the middle of a tick, ahead of the phase that delivers
    // completions. An answer could therefore slip into the same tick, and the expected askedIn + 1
    // rules that out.
    t.runtime.timers.start(owner, 0, [&] {
        askedIn = t.runtime.ticks();
        t.runtime.bundles.load(
            owner, path, [&](BundlePtr) { loadedIn = t.runtime.ticks(); }, nullptr);
        t.runtime.files.readTextAsync(owner, "intro.bwb",
                                      [&](std::optional<std::string>) { readIn = t.runtime.ticks(); });
    });
    // The first frame asks and the second answers. The third is spare, so an answer one tick late
    // shows as a wrong number and not as 0.
    t.frames(3);
    ASSERT_NE(askedIn, 0u);
    EXPECT_EQ(loadedIn, askedIn + 1);
    EXPECT_EQ(readIn, askedIn + 1);
}

TEST_F(BundleTest, AMissingFileIsAFailedLoadOnALaterTick) {
    std::string error;
    // No success callback is given, so the failure has to arrive without one.
    t.runtime.bundles.load(owner, t.runtime.files.installDir() / "gone.bwb", nullptr,
                           [&](const std::string& e) { error = e; });
    EXPECT_TRUE(error.empty());
    t.frames(1);
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

}  // namespace
}  // namespace rt
