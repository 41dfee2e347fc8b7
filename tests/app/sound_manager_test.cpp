/*
 * Drives the sound manager, and the general sounds that play through it, inside a simulated app. A
 * test writes MP3 files into the test install folder, asks for sounds, steps frames or
 * milliseconds, and then reads its call-back counters, the mixer's active and started sounds, and
 * the log. A file that exists is loaded on a later tick than the request, so checks on playing
 * come after at least one frame, while a missing file is reported before the request returns. The
 * manager belongs to the app context: after it is destroyed, the next access yields a fresh one
 * with its ids starting over.
 */
#include <gtest/gtest.h>

#include "app/core/app_data.h"
#include "app/core/file_path.h"
#include "app/sound/general_sounds.h"
#include "app/sound/sound_manager.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

// Sounds are requested, and looked up in the mixer, by this prefixed name, while writeMp3 takes
// the path on disk under the install folder. Both spellings must lead to the same file, or the
// checks on playing fail.
const std::string kCat = std::string(AppData::WordSound) + "cat.mp3";
const std::string kLong = std::string(AppData::BGSound) + "Medium_bg.mp3";

struct SoundTest : AppFixture {
    // Asks the context again on each call, so a test that has destroyed the manager gets the new
    // one and not a dangling reference.
    SoundManager& sound() { return ctx.soundManager(); }
};

TEST_F(SoundTest, AMissingFileCallsBackBeforePlaySoundReturnsAndIsNotKept) {
    int calls = 0;
    const int id = sound().playSound(std::string(AppData::WordSound) + "none.mp3", 1, [&] { ++calls; });
    // No frame has run yet, so the call-back came from inside playSound. Callers must have their
    // state ready before they make the request.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(id, 1);
    EXPECT_FALSE(sound().hasSound(id));
    // The failed request used up id 1, so this one gets 2 although nothing is kept. It also covers
    // a missing file with no call-back given.
    EXPECT_EQ(sound().playSound(std::string(AppData::WordSound) + "none.mp3"), 2);
    EXPECT_TRUE(logged("Sound Not Found"));
    EXPECT_EQ(sound().soundCount(), 0u);
    // A word from the data that would leave its folder is a missing file.
    writeMp3("Brimwick_Data/secret.mp3");
    bool called = false;
    // Two steps up from the word folder lead to Brimwick_Data/secret.mp3, which was just written.
    // The call-back therefore shows that the path was turned down, not that the file was absent.
    sound().playSound(std::string(AppData::WordSound) + "../../secret.mp3", 1, [&] { called = true; });
    EXPECT_TRUE(called);
    frames(2);
    EXPECT_TRUE(t.runtime.mixer.active().empty());
}

TEST_F(SoundTest, AnUndecodableFileCompletesLikeAMissingOne) {
    // The file is there but cannot be decoded, so the failure shows at loading, one tick after the
    // request, and not inside playSound.
    writeFile("Brimwick_Data/MusicFiles/Word Sounds/cat.mp3", "this is not audio");
    int calls = 0;
    const int id = sound().playSound(kCat, 1, [&] { ++calls; });
    EXPECT_EQ(calls, 0);  // a file that exists is tried on a later tick
    frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(sound().hasSound(id));
    EXPECT_TRUE(logged("Sound Not Found"));
}

TEST_F(SoundTest, PlaysThroughThenCallsBackOnceAndForgetsTheRequest) {
    writeMp3("Brimwick_Data/MusicFiles/Word Sounds/cat.mp3", 300);
    // The started list is not cleared between the passes, so the expected count is times + 1: 1
    // after the pass with 0, 2 after the pass with 1. Each pass adds one play, so a value of 0
    // sounds once, just as 1 does.
    for (int times : {0, 1}) {
        int calls = 0;
        const int id = sound().playSound(kCat, times, [&] { ++calls; });
        frames(2);
        EXPECT_TRUE(playing(kCat)) << times;
        EXPECT_TRUE(sound().hasSound(id));
        // Twice the 300 ms of the file, which leaves room for loading and for the end to be
        // noticed.
        t.driver.advanceMs(600);
        EXPECT_EQ(calls, 1) << times;
        EXPECT_FALSE(sound().hasSound(id));
        EXPECT_EQ(startedCount(kCat), times + 1);
    }
}

TEST_F(SoundTest, AFileHandlesAddressNamesTheSameSound) {
    writeMp3("Brimwick_Data/MusicFiles/Word Sounds/cat.mp3", 300);
    // The handle's address is the resolved place of the file, a different spelling from kCat; the
    // manager must accept both forms.
    auto handle = FilePath::getFilePath(t.runtime.files, kCat);
    bool done = false;
    sound().playSound(handle.address(), 1, [&] { done = true; });
    t.driver.advanceMs(600);
    EXPECT_TRUE(done);
    // An address outside the install folder is not played.
    bool outside = false;
    sound().playSound((t.dir.path() / "storage" / "x.mp3").string(), 1, [&] { outside = true; });
    // As with a missing file, the call-back has run before playSound returns. The log line is what
    // tells a refusal from a file not found.
    EXPECT_TRUE(outside);
    EXPECT_TRUE(logged("Refused sound path"));
}

TEST_F(SoundTest, StoppedOrPausedBeforeLoadingNeverPlaysNorCallsBack) {
    writeMp3("Brimwick_Data/MusicFiles/Word Sounds/cat.mp3", 300);
    int calls = 0;
    const int stopped = sound().playSound(kCat, 1, [&] { ++calls; });
    // No frame has run since the request, so the sound is still waiting to load. Stopping must
    // cancel that load as well, or the sound would start on the next tick with nobody holding its
    // id.
    sound().stopSound(stopped);
    const int paused = sound().playSound(kCat, 1, [&] { ++calls; });
    sound().pauseSound(paused);
    t.driver.advanceMs(800);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(startedCount(kCat), 0);
    EXPECT_FALSE(sound().hasSound(stopped));
    // A paused request keeps its entry even though it never started; it goes away when stopSound
    // is called on it.
    EXPECT_TRUE(sound().hasSound(paused));
    sound().stopSound(paused);
    EXPECT_FALSE(sound().hasSound(paused));
    // Ids 1 and 2 are the ones given out here, so 99 names no request and the call must simply
    // return.
    sound().stopSound(99);
}

TEST_F(SoundTest, IdsGoOnAfterStopAllSoundAndStartAgainInAFreshManager) {
    writeMp3("Brimwick_Data/MusicFiles/Word Sounds/cat.mp3", 300);
    int calls = 0;
    for (int i = 0; i < 6; ++i) sound().playSound(kCat, 1, [&] { ++calls; });
    frames(1);
    sound().stopAllSound();
    EXPECT_EQ(sound().soundCount(), 0u);
    EXPECT_FALSE(playing(kCat));
    const int seventh = sound().playSound(kCat);
    // stopAllSound empties the table but leaves the counter alone: six requests took ids 1 to 6,
    // so the next is 7. An old id still held by a caller thus cannot stop a newer sound.
    EXPECT_EQ(seventh, 7);
    frames(1);
    EXPECT_TRUE(playing(kCat));
    sound().stopSound(seventh);
    EXPECT_FALSE(playing(kCat));
    t.driver.advanceMs(800);
    // The 800 ms outlast the 300 ms file, so a call-back left over from the six stopped sounds
    // would have been counted by now.
    EXPECT_EQ(calls, 0);

    sound().playSound(kCat, 1, [&] { ++calls; });
    // Destroyed before the request could load; its call-back must go with it, since the new
    // manager knows nothing of it.
    ctx.destroySoundManager();
    t.driver.advanceMs(800);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(sound().lastId(), 0);
    EXPECT_EQ(sound().playSound(kCat), 1);
    EXPECT_EQ(sound().storedBGPosition(), 0);
}

TEST_F(SoundTest, ACallbackMayDestroyItsOwnManager) {
    writeMp3("Brimwick_Data/MusicFiles/Word Sounds/cat.mp3", 300);
    bool done = false;
    // The manager is destroyed by the call-back it is running, so it must not touch its own
    // members after the call-back returns.
    sound().playSound(kCat, 1, [&] {
        ctx.destroySoundManager();
        done = true;
    });
    // The file is missing, so this call-back destroys the manager while playSound is still on the
    // stack. The first request goes down with it, which leaves the third as the one that can set
    // done.
    sound().playSound(std::string(AppData::WordSound) + "none.mp3", 1, [&] { ctx.destroySoundManager(); });
    ctx.soundManager().playSound(kCat, 1, [&] {
        ctx.destroySoundManager();
        done = true;
    });
    t.driver.advanceMs(800);
    EXPECT_TRUE(done);
}

TEST_F(SoundTest, AMissingOrUndecodableBackgroundTrackPlaysNothingAndIsNamed) {
    // Missing comes first because the file written in the second pass stays on disk.
    for (bool exists : {false, true}) {
        SCOPED_TRACE(exists ? "undecodable" : "missing");
        t.runtime.log.clear();
        if (exists) writeFile("Brimwick_Data/MusicFiles/Bg Music/Medium_bg.mp3", "this is not audio");
        sound().playBG(kLong);
        frames(2);
        EXPECT_FALSE(playing(kLong));
        EXPECT_TRUE(logged("Sound Not Found")) << "the log does not name the track";
        EXPECT_TRUE(logged("Medium_bg.mp3"));
        // Two frames have run and there is one line, so a failed track is not tried again, and
        // logged again, on each tick.
        EXPECT_EQ(t.runtime.log.lines().size(), 1u);
    }
}

TEST_F(SoundTest, TheBackgroundTrackNeverOutlivesItsManager) {
    writeMp3("Brimwick_Data/MusicFiles/Bg Music/Medium_bg.mp3", 1000);
    sound().playBG(kLong);
    frames(2);
    EXPECT_TRUE(playing(kLong));
    ctx.destroySoundManager();
    EXPECT_FALSE(playing(kLong));
    // Three lengths of the track, enough for a loop left running to start it again.
    t.driver.advanceMs(3000);
    EXPECT_FALSE(playing(kLong));
}

TEST_F(SoundTest, TheBackgroundLoopsAndResumesWhereItWasPaused) {
    writeMp3("Brimwick_Data/MusicFiles/Bg Music/Medium_bg.mp3", 1000);
    sound().playBG(kLong);
    // Two whole passes of 1000 ms and about 500 ms of a third. The bounds of 300 and 800 below
    // leave room for loading and for the turn of the loop.
    t.driver.advanceMs(2500);
    EXPECT_TRUE(playing(kLong));
    sound().pauseBG();
    EXPECT_FALSE(playing(kLong));
    const double stored = sound().storedBGPosition();
    EXPECT_GT(stored, 300);
    EXPECT_LT(stored, 800);
    sound().playBG(kLong);
    frames(1);
    ASSERT_TRUE(playing(kLong));
    EXPECT_NEAR(t.runtime.mixer.active().front().positionMs, stored, 40);
    // Only the first pass resumes; the repeats play the whole track, so it never shrinks to its tail.
    const double firstPos = t.runtime.mixer.active().front().positionMs;
    // Plays out the rest of the first pass and 200 ms more. With firstPos at 500, say, that is 500
    // + 200 = 700 ms, which lands 200 ms into a pass begun from zero; one begun at the stored
    // position would be near 700.
    t.driver.advanceMs(1000 - firstPos + 200);
    ASSERT_TRUE(playing(kLong));
    EXPECT_NEAR(t.runtime.mixer.active().front().positionMs, 200, 40);
    t.driver.advanceMs(1000);
    ASSERT_TRUE(playing(kLong));
    EXPECT_NEAR(t.runtime.mixer.active().front().positionMs, 200, 40);
}

TEST_F(SoundTest, AStoredPositionPastAShorterTracksEndDoesNotSpin) {
    writeMp3("Brimwick_Data/MusicFiles/Bg Music/Medium_bg.mp3", 2000);
    writeMp3("Brimwick_Data/MusicFiles/Bg Music/children_bg.mp3", 300);
    const std::string shortTrack = std::string(AppData::BGSound) + "children_bg.mp3";
    sound().playBG(kLong);
    t.driver.advanceMs(1500);
    sound().pauseBG();
    // The short track lasts 300 ms, so a stored position over 1000 lies well past its end.
    ASSERT_GT(sound().storedBGPosition(), 1000);
    t.runtime.mixer.clearStartedLabels();
    sound().playBG(shortTrack);
    t.driver.advanceMs(1000);
    EXPECT_TRUE(playing(shortTrack));
    // The 1000 ms hold more than three passes of 300 ms, yet at most one start is counted, so
    // looping adds none. Starting beyond the end, finishing at once and starting again would push
    // the count up.
    EXPECT_LE(startedCount(shortTrack), 1);
}

TEST_F(SoundTest, MusicOffSilencesOnlyTheBackground) {
    writeMp3("Brimwick_Data/MusicFiles/Bg Music/Medium_bg.mp3", 1000);
    writeMp3("Brimwick_Data/MusicFiles/Word Sounds/cat.mp3", 300);
    sound().initSoundObjects();
    sound().playBG(kLong);
    frames(2);
    ASSERT_TRUE(playing(kLong));
    // SetAppBGSound flips the setting; its argument is the track to play when the flip turns music
    // on. Here it goes from on to off and stops the current track.
    sound().SetAppBGSound(GeneralSounds::homeMusic());
    EXPECT_FALSE(sound().GetBGSound());
    EXPECT_FALSE(playing(kLong));
    sound().playBG(kLong);
    sound().playSound(kCat);
    frames(2);
    EXPECT_FALSE(playing(kLong));
    EXPECT_TRUE(playing(kCat));
    EXPECT_EQ(t.runtime.store.get("appMusic"), nlohmann::json({{"turnOn", false}}));
}

TEST_F(SoundTest, TheMusicSettingIsCreatedOnAndTwoSwitchesRestartTheHomeMusic) {
    writeMp3("Brimwick_Data/MusicFiles/Bg Music/Medium_bg.mp3", 1000);
    EXPECT_TRUE(sound().GetBGSound());
    // Reading the setting reports on by default but writes nothing; the record appears with
    // initSoundObjects.
    EXPECT_FALSE(t.runtime.store.get("appMusic"));
    sound().initSoundObjects();
    EXPECT_EQ(t.runtime.store.get("appMusic"), nlohmann::json({{"turnOn", true}}));
    sound().SetAppBGSound(GeneralSounds::homeMusic());
    sound().SetAppBGSound(GeneralSounds::homeMusic());
    EXPECT_TRUE(sound().GetBGSound());
    frames(2);
    EXPECT_TRUE(playing(kLong));
    // The record is shared by every manager of the run.
    ctx.destroySoundManager();
    sound().SetAppBGSound(GeneralSounds::homeMusic());
    EXPECT_FALSE(ctx.soundManager().GetBGSound());
}

TEST_F(SoundTest, AStoredSettingOfTheWrongTypeIsReplaced) {
    // The value is text where a boolean is expected. Reading it must fall back to on without
    // throwing, and initSoundObjects then overwrites it.
    t.runtime.store.set("appMusic", {{"turnOn", "yes"}});
    EXPECT_TRUE(sound().GetBGSound());
    sound().initSoundObjects();
    EXPECT_EQ(t.runtime.store.get("appMusic"), nlohmann::json({{"turnOn", true}}));
}

// One pair of effects: the index general sounds report for it, and its file names without folder
// or extension.
struct EffectCase {
    int index;
    const char* right;
    const char* wrong;
};

// Names the case when a test of it fails.
void PrintTo(const EffectCase& c, std::ostream* os) {
    *os << c.index << ": " << c.right << " / " << c.wrong;
}

class EffectPairTest : public AppFixture, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(EffectPairTest, OneGameAlwaysSoundsTheSamePair) {
    auto& general = ctx.generalSounds();
    // Draw until the index of this case comes up.
    for (int i = 0; i < 100 && general.effectIndex() != GetParam().index; ++i) general.switchSound();
    // The draws are capped at 100 so that an index that never comes up fails here and does not
    // hang the test.
    ASSERT_EQ(general.effectIndex(), GetParam().index);
    const std::string sfx = AppData::SFXSound;
    writeMp3("Brimwick_Data/MusicFiles/Sfx/" + std::string(GetParam().right) + ".mp3");
    writeMp3("Brimwick_Data/MusicFiles/Sfx/" + std::string(GetParam().wrong) + ".mp3");
    // switchSound is not called between the rounds, so the pair must hold: three rounds give three
    // starts of each file.
    for (int i = 0; i < 3; ++i) {
        general.playRIghtSound();
        general.playWrongSound();
    }
    frames(1);
    EXPECT_EQ(startedCount(sfx + GetParam().right + ".mp3"), 3);
    EXPECT_EQ(startedCount(sfx + GetParam().wrong + ".mp3"), 3);
}

INSTANTIATE_TEST_SUITE_P(Pairs, EffectPairTest,
                         ::testing::Values(EffectCase{0, "SfxWindChime16", "Wrong answer"},
                                           EffectCase{1, "SfxWindChime2", "Sfx wrong"},
                                           EffectCase{2, "SfxWindChime3", "SfxComputerError15"}));

TEST_F(AppFixture, GeneralSoundsStopsOnlyItsOwnManagersSounds) {
    writeMp3("Brimwick_Data/MusicFiles/Sfx/Whistle2.mp3", 1000);
    writeMp3("Brimwick_Data/MusicFiles/Word Sounds/cat.mp3", 1000);
    auto& general = ctx.generalSounds();
    general.playDragSound();
    frames(1);
    general.removeAllStuff();
    EXPECT_FALSE(playing(std::string(AppData::SFXSound) + "Whistle2.mp3"));

    general.playDragSound();  // id 2 of the first manager
    // General sounds still hold id 2 of the manager destroyed here, and numbering starts again, so
    // the second cat below gets id 2 too. Stopping by the bare id would silence it and leave one
    // cat playing, not two.
    ctx.destroySoundManager();
    ctx.soundManager().playSound(std::string(AppData::WordSound) + "cat.mp3");
    ctx.soundManager().playSound(std::string(AppData::WordSound) + "cat.mp3");  // id 2 of the fresh one
    frames(1);
    general.removeAllStuff();
    EXPECT_EQ(playingCount(std::string(AppData::WordSound) + "cat.mp3"), 2);
}

TEST_F(AppFixture, AStarChimeCallsBackAlsoWhenItsFileIsMissing) {
    rt::Owner owner;
    bool done = false;
    ctx.generalSounds().playStarChimeSound(owner, [&] { done = true; });
    // No frame has run, so with no chime files written the call-back comes before
    // playStarChimeSound returns.
    EXPECT_TRUE(done);
}

// The chime's call-back belongs to its caller: a caller torn down before the end is never called back.
TEST_F(AppFixture, AStarChimeCallsBackOnlyWhileItsOwnerLives) {
    struct Case {
        const char* what;
        bool files;
        bool tearDownBefore;  // before the call
        bool tearDownDuring;  // while the chime plays
        int calls;
    };
    // The missing files first: once written they stay.
    for (const Case& c : {Case{"missing file, owner alive", false, false, false, 1},
                          Case{"missing file, owner already gone", false, true, false, 0},
                          Case{"plays to its end", true, false, false, 1},
                          Case{"owner torn down while it plays", true, false, true, 0}}) {
        SCOPED_TRACE(c.what);
        if (c.files)
            for (const char* name : GeneralSounds::kStarChime)
                writeMp3(std::string("Brimwick_Data/MusicFiles/Sfx/") + name + ".mp3", 300);
        rt::Owner owner;
        if (c.tearDownBefore) owner.teardown();
        int calls = 0;
        ctx.generalSounds().playStarChimeSound(owner, [&] { ++calls; });
        frames(2);
        if (c.tearDownDuring) {
            // Shows that the chime has not ended yet, so the teardown really falls in the middle
            // of it.
            EXPECT_EQ(calls, 0);
            owner.teardown();
        }
        // The same wait serves all four cases, so a call-back that came late after a teardown
        // would still be counted.
        frames(60);
        EXPECT_EQ(calls, c.calls);
    }
}

}  // namespace
}  // namespace apptest
