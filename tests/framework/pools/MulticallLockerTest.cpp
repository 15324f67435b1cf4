/*
 * Checks a play limiter that lets one call per key through and refuses more until that key's lock
 * time has run out. The tests call TryPlay, move the fixture's clock with Frame and call again, at
 * times asking the manager directly whether a key is locked. Locks outlive a single call, so a
 * test that reuses a key first has to let its lock expire.
 */
#include "framework/pools/MulticallLockerManager.h"

#include <gtest/gtest.h>

#include <limits>

#include "framework/pools/MulticallLockerUtils.h"
#include "tests/framework/time/FrameFixture.h"

namespace {

class MulticallLockerTest : public FrameFixture {};

TEST_F(MulticallLockerTest, OnlyTheFirstCallWithinTheLockTimePlaysAlsoWhilePaused) {
    for (const float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(timeScale);
        SetTimeScale(timeScale);
        const MulticallInfo coin{"coin", 0.05f};
        EXPECT_TRUE(MulticallLockerUtils::TryPlay(coin));
        EXPECT_FALSE(MulticallLockerUtils::TryPlay(coin));
        EXPECT_FALSE(MulticallLockerUtils::TryPlay("coin", 0.05f));
        Frame(0.06);
        EXPECT_TRUE(MulticallLockerUtils::TryPlay(coin));
        // Lets the lock just taken run out (0.06 against 0.05), as the next pass uses the same key
        // and expects its first call to play.
        Frame(0.06);
    }
}

TEST_F(MulticallLockerTest, RefusedCallsDoNotExtendTheLock) {
    const MulticallInfo hit{"hit", 0.1f};
    ASSERT_TRUE(MulticallLockerUtils::TryPlay(hit));
    Frame(0.0625);
    EXPECT_FALSE(MulticallLockerUtils::TryPlay(hit));
    // The clock is now 0.125 past the first play, beyond the 0.1 lock. Had the refusal at 0.0625
    // restarted the lock, it would hold until 0.1625 and the next call would fail.
    Frame(0.0625);
    EXPECT_TRUE(MulticallLockerUtils::TryPlay(hit));
    EXPECT_FALSE(MulticallLockerUtils::TryPlay(hit));
}

TEST_F(MulticallLockerTest, KeysAreLockedIndependently) {
    EXPECT_TRUE(MulticallLockerUtils::TryPlay({"sound", 1}));
    EXPECT_TRUE(MulticallLockerUtils::TryPlay({"haptic", 1}));
    EXPECT_FALSE(MulticallLockerUtils::TryPlay({"sound", 1}));
    EXPECT_TRUE(MulticallLockerManager::Instance().IsLocked("haptic"));
    EXPECT_FALSE(MulticallLockerManager::Instance().IsLocked("bounce"));
}

TEST_F(MulticallLockerTest, EmptyKeysAndNoLockTimeNeverLock) {
    struct Case {
        const char* name;
        MulticallInfo info;
    };
    const Case cases[] = {
        {"the default", MulticallInfo::Default},
        {"an empty key", {"", 10}},
        {"zero", {"zero", 0}},
        {"negative zero", {"negative_zero", -0.0f}},
        {"the smallest float", {"tiny", std::numeric_limits<float>::denorm_min()}},
        {"negative", {"negative", -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One success proves nothing here, since a first call plays anyway; the second and third
        // would be refused if a lock had been set.
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(MulticallLockerUtils::TryPlay(c.info));
        EXPECT_FALSE(MulticallLockerManager::Instance().IsLocked(c.info.Key));
    }
    // A lock time that is small but not about zero still locks.
    EXPECT_TRUE(MulticallLockerUtils::TryPlay({"short", 1e-3f}));
    EXPECT_FALSE(MulticallLockerUtils::TryPlay({"short", 1e-3f}));
}

TEST_F(MulticallLockerTest, ALockTimeThatIsNotANumberIsReportedAndDoesNotLock) {
    const MulticallInfo broken{"broken", std::numeric_limits<float>::quiet_NaN()};
    EXPECT_TRUE(MulticallLockerUtils::TryPlay(broken));
    EXPECT_TRUE(MulticallLockerUtils::TryPlay(broken));
    // One error for each of the two calls, so the report is repeated, and both calls still play.
    ExpectErrors(2, "not a number");
}

TEST_F(MulticallLockerTest, TheNamedInfosAreTheDocumentedOnes) {
    EXPECT_EQ(MulticallInfo::Default.Key, "");
    EXPECT_FLOAT_EQ(MulticallInfo::Default.LockTime, 0.05f);
    EXPECT_EQ(MulticallInfo::CoinsFinishFlyIteraction.Key, "coins_finish_fly_iteraction");
    EXPECT_FLOAT_EQ(MulticallInfo::CoinsFinishFlyIteraction.LockTime, 0.05f);
}

}  // namespace
