#include <gtest/gtest.h>

#include <optional>

#include "app/core/helper.h"
#include "app/sound/general_sounds.h"
#include "app/sound/sound_manager.h"
#include "tests/app/screens_fixture.h"

namespace apptest {
namespace {

const std::string kBg = "Brimwick_Data/MusicFiles/Bg Music/";

// The background music along the road: menus resume where the last track paused, a game's track starts
// there too (from the start when that lies past its end), and after a game the home music starts over.
struct MusicRoadTest : ScreensFixture {
    void tracks(int homeMs, int gameMs) {
        writeMp3(kBg + GeneralSounds::kHomeMusic, homeMs);
        for (const char* track : GeneralSounds::kGameMusic) writeMp3(kBg + track, gameMs);
    }
    // Where the playing background track stands, if one plays.
    std::optional<double> bgAt(bool game) const {
        for (const auto& s : t.runtime.mixer.active()) {
            bool isGame = false;
            for (const char* track : GeneralSounds::kGameMusic)
                isGame |= s.label.find(track) != std::string::npos;
            const bool isHome = s.label.find(GeneralSounds::kHomeMusic) != std::string::npos;
            if ((game && isGame) || (!game && isHome)) return s.positionMs;
        }
        return std::nullopt;
    }
    // Runs until the screen change that starts now has ended; the background track's position then.
    double afterChange(bool gameTrack) {
        EXPECT_TRUE(runUntil([&] { return ctx.activeTransition != nullptr; }, 200));
        EXPECT_TRUE(runUntil([&] { return !ctx.activeTransition; }, 2000));
        frames(1);
        auto at = bgAt(gameTrack);
        EXPECT_TRUE(at.has_value());
        return at.value_or(-1);
    }
    double pausedAt() { return ctx.soundManager().storedBGPosition(); }
};

constexpr double kFrameSlack = 120;  // the frames between the end and the look

TEST_F(MusicRoadTest, MenuToMenuResumesWhereTheMusicPaused) {
    tracks(20000, 20000);
    launch();
    ASSERT_TRUE(settle());
    ms(1500);
    ASSERT_TRUE(tap("HomeScreenContainer/playBtn"));
    const double at = afterChange(false);
    const double paused = pausedAt();
    EXPECT_GT(paused, 1000);
    EXPECT_GE(at, paused);
    EXPECT_LT(at, paused + kFrameSlack);
}

class GameMusicTest : public MusicRoadTest, public ::testing::WithParamInterface<int> {};

TEST_P(GameMusicTest, IntoAGameTheTrackStartsAtThePausedPositionOrFromTheStartPastItsEnd) {
    const int gameMs = GetParam();
    tracks(20000, gameMs);
    toPath();
    ms(1500);
    ASSERT_TRUE(tap("star_2"));
    const double at = afterChange(true);
    const double paused = pausedAt();
    ASSERT_GT(paused, 1000);
    if (gameMs > paused) {
        EXPECT_GE(at, paused);
        EXPECT_LT(at, paused + kFrameSlack);
    } else {
        EXPECT_LT(at, kFrameSlack) << "past its end, the game track starts over";
    }
    // Back on the path after the game, the home music starts over under a fresh sound manager.
    ms(1500);
    ASSERT_TRUE(tap("backButton"));
    const double home = afterChange(false);
    EXPECT_LT(home, kFrameSlack);
}

// A game track longer than the paused position, and one shorter.
INSTANTIATE_TEST_SUITE_P(Tracks, GameMusicTest, ::testing::Values(20000, 300));

}  // namespace
}  // namespace apptest
