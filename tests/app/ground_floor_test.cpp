/*
 * Checks the static helpers and the loading layer the screens stand on: stage measures, scaling,
 * shuffling, file paths, bundles, event dispatch and scroll areas. Small tests build their own
 * runtime, while those that touch files use AppFixture, whose writeFile and file handles share one
 * root. A bundle load finishes on a later frame, so such a test writes the file, calls load, runs
 * frames and then looks at what the callbacks stored. Helper and AppData keep static state, which
 * outlives a context unless something clears it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "app/core/app_data.h"
#include "app/core/asset_loader.h"
#include "app/core/file_path.h"
#include "app/core/helper.h"
#include "app/core/utilities.h"
#include "runtime/display/shape.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

using nlohmann::json;

// With both sides 0 nothing is drawn, which gives an object without any extent. One side above 0
// is enough to draw, so 300 x 0 still has its width of 300.
std::shared_ptr<rt::Shape> box(double w, double h) {
    auto s = rt::Shape::create();
    if (w > 0 || h > 0) s->fillRect(0, 0, w, h, 0x123456);
    return s;
}

TEST(HelperTest, StageCentreIsRoundedDownAndANewContextForgetsTheStage) {
    // Odd sizes show the rounding: 961 / 2 = 480.5 gives 480 and 541 / 2 = 270.5 gives 270.
    rt::testing::TestRuntime t({}, 961, 541);
    {
        AppContext ctx(t.runtime);
        Helper::setStageDimensions(*t.runtime.stage);
        Helper::currentScreen = "HomeScreen";
        AppData::CurrentSet = "Set_3";
        EXPECT_EQ(Helper::stageCenterX, 480);
        EXPECT_EQ(Helper::stageCenterY, 270);
        EXPECT_EQ(Helper::_width, 961);
    }
    // The statics filled in the block above must be blank again here, or a later context would
    // start with a pointer to an old stage and a stale set name.
    AppContext fresh(t.runtime);
    EXPECT_EQ(Helper::_stage, nullptr);
    EXPECT_TRUE(Helper::currentScreen.empty());
    EXPECT_TRUE(AppData::CurrentSet.empty());
}

// percent is a fraction of the stage side, not a value up to 100. By height, 0.12 of 1000 asks for
// 120, the factor is 120 / 150 = 0.8, and the width follows as 300 * 0.8 = 240.
struct ScaleCase {
    const char* what;
    bool byHeight;
    double w, h, percent;
    double wantW, wantH;
};

// Names the case when a test of it fails.
void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.what;
}

class ScalingTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScalingTest, KeepsTheAspectAndLeavesEmptyObjectsAlone) {
    const auto& c = GetParam();
    rt::testing::TestRuntime t({}, 2000, 1000);
    AppContext ctx(t.runtime);
    Helper::setStageDimensions(*t.runtime.stage);
    auto s = box(c.w, c.h);
    if (c.byHeight)
        Utilities::scalingHeight(s.get(), c.percent);
    else
        Utilities::scalingwidth(s.get(), c.percent);
    EXPECT_NEAR(s->width(), c.wantW, 1e-9) << c.what;
    EXPECT_NEAR(s->height(), c.wantH, 1e-9) << c.what;
    // Dividing a target size by a zero side gives infinity or NaN without any trap, so the scales
    // are checked besides the sizes.
    EXPECT_TRUE(std::isfinite(s->scaleX()) && std::isfinite(s->scaleY())) << c.what;
}

// In the last four cases the side scaled by is 0, so the expected size is the one the object came
// with.
INSTANTIATE_TEST_SUITE_P(Cases, ScalingTest,
                         ::testing::Values(ScaleCase{"height 0.12 of 1000", true, 300, 150, 0.12, 240, 120},
                                           ScaleCase{"width 0.1 of 2000", false, 300, 150, 0.1, 200, 100},
                                           ScaleCase{"no height", true, 300, 0, 0.5, 300, 0},
                                           ScaleCase{"no width", false, 0, 150, 0.5, 0, 150},
                                           ScaleCase{"empty by height", true, 0, 0, 0.5, 0, 0},
                                           ScaleCase{"empty by width", false, 0, 0, 0.5, 0, 0}));

TEST(UtilitiesTest, ScalingANullObjectDoesNothing) {
    Utilities::scalingHeight(nullptr, 1);
    Utilities::scalingwidth(nullptr, 1);
    Utilities::placing(nullptr, 1, 2);
    Utilities::clean(nullptr);
}

TEST(UtilitiesTest, RandomRangeCoversBothEndsEvenly) {
    // The fixed seed makes the counts repeatable. 3000 draws over three values give about 1000
    // each, and the margin of 120 would catch a draw that rounds to the nearest value, which gives
    // the ends about 750 and the middle 1500.
    rt::Random random(7);
    std::map<int, int> seen;
    for (int i = 0; i < 3000; ++i) ++seen[Utilities::randomRange(random, 0, 2)];
    ASSERT_EQ(seen.size(), 3u);
    for (auto [value, count] : seen) {
        EXPECT_GE(value, 0);
        EXPECT_LE(value, 2);
        EXPECT_NEAR(count, 1000, 120) << value;
    }
    EXPECT_EQ(Utilities::randomRange(random, 5, 5), 5);
}

TEST(UtilitiesTest, ShuffleArrayShufflesTheVeryListInPlace) {
    rt::Random random(3);
    std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8};
    auto& out = Utilities::ShuffleArray(random, list);
    EXPECT_EQ(&out, &list);
    auto sorted = list;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    // A fair shuffle can return the sorted order, so this holds only because seed 3 fixes the
    // outcome; another seed or algorithm may need another look.
    EXPECT_NE(list, sorted);
    std::vector<int> empty;
    EXPECT_TRUE(Utilities::ShuffleArray(random, empty).empty());
}

TEST(UtilitiesTest, CleanRemovesEveryChild) {
    auto c = rt::Container::create();
    for (int i = 0; i < 3; ++i) c->addChild(box(1, 1));
    Utilities::clean(c.get());
    EXPECT_EQ(c->numChildren(), 0);
}

TEST(UtilitiesTest, AppVersionIsTheBuildsVersion) {
    EXPECT_EQ(Utilities::getAppVersion(), BRIMWICK_VERSION);
}

using FilePathTest = AppFixture;

TEST_F(FilePathTest, ADoubledSlashNamesTheSameFile) {
    writeFile("Brimwick_Data/MusicFiles/Sfx/Whistle2.mp3", "x");
    auto doubled = FilePath::getFilePath(t.runtime.files, std::string(AppData::SFXSound) + "Whistle2.mp3");
    auto single = FilePath::getFilePath(t.runtime.files, "Brimwick_Data/MusicFiles/Sfx/Whistle2.mp3");
    EXPECT_TRUE(doubled.exists());
    EXPECT_EQ(doubled.address(), single.address());
    EXPECT_EQ(doubled.read(), std::optional<std::string>("x"));
}

TEST_F(FilePathTest, PathsLeavingTheInstallFolderAreRefused) {
    // The file really lies one level above Brimwick_Data, so the false below comes from the
    // refused path and not from a missing file.
    writeFile("outside.txt", "secret");
    auto handle = FilePath::getFilePath(t.runtime.files, "Brimwick_Data/../outside.txt");
    EXPECT_FALSE(handle.exists());
    EXPECT_FALSE(handle.read());
    EXPECT_FALSE(FilePath::getFilePath(t.runtime.files, "Brimwick_Data/none.bwb").exists());
}

TEST_F(FilePathTest, NamesFromDataMustBeOnePathComponent) {
    for (std::string bad : {"../PathData.json", "Set_1/x.bwb", "", "..", "."}) {
        t.runtime.log.clear();
        EXPECT_FALSE(FilePath::join(t.runtime.log, "Brimwick_Data/", bad)) << bad;
        EXPECT_TRUE(logged("Refused file name")) << bad;
    }
    EXPECT_EQ(FilePath::join(t.runtime.log, "Brimwick_Data/", "Fox_Transition.bwb"),
              std::optional<std::string>("Brimwick_Data/Fox_Transition.bwb"));
}

struct AssetLoaderTest : AppFixture {
    FileHandle handle(const std::string& path) { return FilePath::getFilePath(t.runtime.files, path); }
};

TEST_F(AssetLoaderTest, AMissingBundleIsLoggedAndNoCallbackEverRuns) {
    AssetLoader loader(t.runtime);
    int calls = 0;
    auto h = handle("Brimwick_Data/HomeScreen.bwb");
    // A missing file is told by the return value at once. Both callbacks raise the same counter,
    // so 0 after three frames rules out a late success and a late failure alike.
    EXPECT_FALSE(loader.load(
        h, [&](const rt::BundlePtr&) { ++calls; }, [&](const std::string&) { ++calls; }));
    frames(3);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(logged("AssetLoader :: Find Not Found " + h.address()));
}

TEST_F(AssetLoaderTest, SuccessComesOnALaterTickWithTheDataPassed) {
    writeFile("Brimwick_Data/HomeScreen.bwb", bundle(json::array({clipChild("mainAct", 2)})));
    AssetLoader loader(t.runtime);
    rt::BundlePtr got;
    std::any data;
    ASSERT_TRUE(loader.load(handle("Brimwick_Data/HomeScreen.bwb"),
                            AssetLoader::SuccessWithData([&](const rt::BundlePtr& b, const std::any& d) {
                                got = b;
                                data = d;
                            }),
                            {}, std::any(42)));
    // load returned true, yet nothing has arrived: true means only that the load has begun, and
    // the callback waits for the next frame.
    EXPECT_FALSE(got);
    frames(1);
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->child("mainAct"));
    EXPECT_EQ(std::any_cast<int>(data), 42);
}

TEST_F(AssetLoaderTest, ABadBundleLogsErrorLoadingAndCallsTheFailure) {
    writeFile("Brimwick_Data/Broken.bwb", "{ not a bundle");
    AssetLoader loader(t.runtime);
    std::string error;
    bool succeeded = false;
    loader.load(
        handle("Brimwick_Data/Broken.bwb"), [&](const rt::BundlePtr&) { succeeded = true; },
        [&](const std::string& e) { error = e; });
    frames(1);
    EXPECT_FALSE(succeeded);
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(logged("Error Loading " + error));
}

TEST_F(AssetLoaderTest, UnloadingKeepsMovedChildrenPlayingAndCancelsAPendingLoad) {
    writeFile("Brimwick_Data/A.bwb", bundle(json::array({clipChild("anim", 10), clipChild("other", 10)})));
    AssetLoader loader(t.runtime);
    rt::ClipPtr anim;
    loader.load(handle("Brimwick_Data/A.bwb"), [&](const rt::BundlePtr& b) {
        anim = std::dynamic_pointer_cast<rt::Clip>(b->child("anim"));
    });
    frames(1);
    ASSERT_TRUE(anim);
    // The clip leaves the bundle for the stage, and anim holds it as well, so unloading the bundle
    // must neither destroy nor stop it. From frame 1, three frames on is frame 4.
    t.runtime.stage->addChild(anim);
    anim->gotoAndPlay(1);
    loader.unloadLoader();
    frames(3);
    EXPECT_EQ(anim->currentFrame(), 4);

    AssetLoader pending(t.runtime);
    bool called = false;
    pending.load(handle("Brimwick_Data/A.bwb"), [&](const rt::BundlePtr&) { called = true; });
    pending.unloadLoader();
    frames(2);
    EXPECT_FALSE(called);
}

TEST_F(AppFixture, AListenerAddedDuringADispatchHearsOnlyTheNext) {
    rt::Owner owner;
    auto& stage = *t.runtime.stage;
    std::vector<std::string> calls;
    stage.addEventListener("Transition_Over", owner, [&] {
        calls.push_back("first");
        // calls already holds this call's entry, so the size is 1 only in the first dispatch and
        // the late listener is added once. If dispatch walked the growing list, "late" would show
        // up after the first event.
        if (calls.size() == 1)
            stage.addEventListener("Transition_Over", owner, [&] { calls.push_back("late"); });
    });
    stage.dispatchEvent("Transition_Over");
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    stage.dispatchEvent("Transition_Over");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "late"}));
}

TEST_F(AppFixture, GetDisplayObjectFromSWFScalesAndAddsTheNamedChild) {
    Helper::setStageDimensions(*t.runtime.stage);
    writeFile("Brimwick_Data/B.bwb", bundle(json::array({clipChild("btn", 1, json::array(), 300, 150)})));
    AssetLoader loader(t.runtime);
    rt::BundlePtr b;
    loader.load(FilePath::getFilePath(t.runtime.files, "Brimwick_Data/B.bwb"),
                [&](const rt::BundlePtr& x) { b = x; });
    frames(1);
    ASSERT_TRUE(b);
    auto holder = rt::Container::create();
    auto btn = Utilities::getDisplayObjectFromSWF(b->root(), "btn", 0.12, holder.get());
    ASSERT_TRUE(btn);
    EXPECT_EQ(btn->parent(), holder.get());
    // The fixture's stage is 720 high: 0.12 * 720 = 86.4, the factor is 86.4 / 150 = 0.576, and
    // 300 * 0.576 = 172.8 is 0.24 * 720.
    EXPECT_NEAR(btn->height(), 0.12 * 720, 1e-9);
    EXPECT_NEAR(btn->width(), 0.24 * 720, 1e-9);
    EXPECT_FALSE(Utilities::getDisplayObjectFromSWF(b->root(), "none", 1, holder.get()));
}

TEST_F(AppFixture, ANamedScrollAreaIsReplacedByItsNameAndRemovedOnce) {
    auto holder = rt::Container::create();
    t.runtime.stage->addChild(holder);
    auto make = [&] {
        auto hit = rt::Container::create();
        auto content = box(3000, 100);
        auto scroller =
            Utilities::addScroll(t.runtime, content, *holder, true, false, "Scroll", hit, {0, 0, 1000, 100});
        return std::tuple{hit, content, scroller};
    };
    auto [hit1, content1, first] = make();
    auto [hit2, content2, second] = make();
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(second->barsHidden());
    EXPECT_EQ(second->scrollX(), 0);
    EXPECT_EQ(Utilities::scroll("Scroll"), second);
    EXPECT_EQ(content2->parent(), hit2.get());

    // Removal by name takes the scroller off and empties its hit area, but the area itself stays
    // in the holder.
    Utilities::removeScroll("Scroll");
    EXPECT_FALSE(second->attached());
    EXPECT_EQ(hit2->numChildren(), 0);
    EXPECT_EQ(hit2->parent(), holder.get());
    EXPECT_FALSE(Utilities::scroll("Scroll"));
    Utilities::removeScroll("Scroll");
    Utilities::removeScroll("never");
}

}  // namespace
}  // namespace apptest
