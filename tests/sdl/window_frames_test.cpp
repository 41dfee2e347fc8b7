// The window loop on SDL's dummy video driver: what it draws and what it sends to the window.
#include <gtest/gtest.h>

#include <cstdlib>

#include "runtime/backends/sdl/sdl_app.h"
#include "runtime/core/owner.h"
#include "runtime/display/shape.h"
#include "tests/support/test_runtime.h"

namespace rt::test {
namespace {

constexpr int kW = 320, kH = 240;

class WindowFrames : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        auto s = Shape::create();
        s->fillRect(0, 0, 20, 20, 0x2040a0);
        s->setPosition(40, 40);
        box = std::static_pointer_cast<Shape>(rt.runtime.stage->addChild(s));
    }

    // Runs the loop for a few frames; the app reports the counts.
    SdlApp& run(double seconds = 0.25) {
        SdlAppOptions o;
        o.seconds = seconds;
        o.reportFirstFrame = false;
        app = std::make_unique<SdlApp>(rt.runtime, o);
        EXPECT_EQ(app->run(), 0) << (rt.runtime.log.lines().empty() ? "" : rt.runtime.log.lines().back());
        return *app;
    }

    testing::TestRuntime rt{{}, kW, kH};
    std::shared_ptr<Shape> box;
    std::unique_ptr<SdlApp> app;
    Owner owner;
};

TEST_F(WindowFrames, NothingChangedIsNeitherDrawnNorPresented) {
    SdlApp& a = run();
    ASSERT_GT(a.framesUnchanged(), 0u);
    EXPECT_EQ(a.framesDrawn(), 1u);
    EXPECT_EQ(a.framesPresented(), 1u);
    EXPECT_EQ(a.pixelsPresented(), static_cast<std::size_t>(kW) * kH);
}

TEST_F(WindowFrames, AMovingObjectSendsOnlyWhatItTouches) {
    rt.runtime.stage->onEnterFrame(owner, [this] { box->setX(box->x() < 200 ? box->x() + 3 : 40); });
    SdlApp& a = run();
    ASSERT_GT(a.framesDrawn(), 2u);
    EXPECT_EQ(a.framesUnchanged(), 0u);
    EXPECT_EQ(a.framesPresented(), a.framesDrawn());
    // The first frame goes whole; every other sends the box's old and new place.
    const std::size_t whole = static_cast<std::size_t>(kW) * kH;
    EXPECT_LT(a.pixelsPresented() - whole, (a.framesPresented() - 1) * whole / 20);
}

}  // namespace
}  // namespace rt::test
