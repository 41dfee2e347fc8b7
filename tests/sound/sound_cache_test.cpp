/*
 * Checks that rt::SoundCache keeps successful decodes by path and forgets failures. The tests
 * change the files on disk between loads, so the results show whether the cache answered from
 * memory or went back to the file.
 */
#include "runtime/sound/sound_cache.h"

#include <gtest/gtest.h>

#include "tests/sound/mp3_files.h"

namespace {

using rt::DecodeStatus;

TEST(SoundCache, DecodesEachPathOnce) {
    const auto dir = soundtest::scratchDir() / "cache-once";
    std::filesystem::create_directories(dir);
    // A private copy, because the tone fixture is shared with other tests and this file is removed
    // below.
    std::filesystem::copy_file(soundtest::toneMp3(300), dir / "a.mp3");
    rt::SoundCache cache;
    const auto first = cache.load(dir / "a.mp3");
    ASSERT_TRUE(first.ok()) << first.error;

    // Gone from disk, yet still served: the second load did not go back to the file.
    std::filesystem::remove(dir / "a.mp3");
    // The extra "." spells the same file differently, so paths have to be normalized for this to
    // hit.
    const auto again = cache.load(dir / "." / "a.mp3");
    ASSERT_TRUE(again.ok()) << again.error;
    EXPECT_EQ(again.data, first.data);
    EXPECT_EQ(cache.find(dir / "a.mp3"), first.data);
    EXPECT_EQ(cache.size(), 1u);

    cache.evict(dir / "a.mp3");
    EXPECT_EQ(cache.load(dir / "a.mp3").status, DecodeStatus::Missing);
}

TEST(SoundCache, FailuresAreLookedAtAgain) {
    const auto dir = soundtest::scratchDir() / "cache-retry";
    std::filesystem::create_directories(dir);
    rt::SoundCache cache;
    const auto missing = dir / "later.mp3";
    const auto broken = soundtest::writeFile("cache-broken.mp3", "not audio");

    EXPECT_EQ(cache.load(missing).status, DecodeStatus::Missing);
    EXPECT_EQ(cache.load(broken).status, DecodeStatus::Undecodable);
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_FALSE(cache.find(missing));

    std::filesystem::copy_file(soundtest::toneMp3(300), missing);
    // The broken file already exists, and copy_file would throw without overwrite_existing.
    std::filesystem::copy_file(soundtest::toneMp3(300), broken,
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_TRUE(cache.load(missing).ok());
    EXPECT_TRUE(cache.load(broken).ok());
    EXPECT_EQ(cache.size(), 2u);
}

}  // namespace
