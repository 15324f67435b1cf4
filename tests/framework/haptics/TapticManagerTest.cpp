/*
 * Checks the haptics manager against a vibrator that records calls instead of vibrating. The
 * device kind and operating system text must be set before the manager is first read, since they
 * decide which invoker it uses and whether that invoker can play. The tests then cover the
 * waveform of each feedback kind, the parsing of the API level, the saved on/off switch, repeating
 * loops and timelines. Loops and timelines advance with the frames that the test runs, so the
 * expected number of calls follows from frames times step.
 */
#include "framework/haptics/TapticManager.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "engine/haptics/RecordingVibrator.h"
#include "engine/save/SaveStore.h"
#include "framework/haptics/AndroidTapticInvoker.h"
#include "framework/haptics/DummyTapticInvoker.h"
#include "tests/support/RuntimeFixture.h"

namespace hapticstest {
namespace {

using namespace TapticPlugin;
using Call = engine::RecordingVibrator::Call;
using Kind = engine::RecordingVibrator::CallKind;

class TapticManagerTest : public RuntimeFixture {
protected:
    // Bound after the base fixture is constructed, so a recording vibrator must be active by then.
    engine::RecordingVibrator& vibrator = *engine::RecordingVibrator::Active();
    // Before the manager is first read: the device it finds.
    void OnAndroid(const std::string& operatingSystem = "Android OS 10 / API-29 (QKQ1.190910.002/V12.0.6.0.QFKMIXM)") {
        vibrator.SetKind(engine::VibratorKind::Android);
        vibrator.SetOperatingSystem(operatingSystem);
    }
    TapticManager& Manager() { return TapticManager::Instance(); }
    const std::vector<Call>& Calls() const { return vibrator.Calls(); }
};

TEST_F(TapticManagerTest, OffAndroidTheUnsupportedInvokerIsUsedAndNothingVibrates) {
    // A desktop's text can hold "-" and digits ("Linux 5.15.0-105-generic x86_64") that would
    // parse as a supported API level.
    vibrator.SetOperatingSystem("Linux 5.15.0-105-generic x86_64");
    // The kind was not set to Android. The text alone would give level 105, so the choice must not
    // rest on it.
    EXPECT_NE(dynamic_cast<DummyTapticInvoker*>(&Manager().CurrentInvoker()), nullptr);
    // The player's setting and the device's ability are separate: the setting is on, yet nothing
    // can be played.
    EXPECT_TRUE(Manager().IsTapticEnabled());
    EXPECT_FALSE(Manager().CanPlayTaptic());
    Manager().Impact(ImpactFeedback::Heavy);
    Manager().CustomImpact(100, 30);
    Manager().Vibrate();
    Manager().StartImpactLoop({ImpactFeedback::Light, 0.1f});
    EXPECT_FALSE(Manager().IsLooping(ImpactFeedback::Light));
    EXPECT_FALSE(Manager().Play(ComplexTapticInfo{false, {{0, ImpactFeedback::Light}}}));
    Frames(5);
    EXPECT_TRUE(Calls().empty());
}

struct ImpactCase {
    ImpactFeedback feedback;
    Call expected;
};

TEST_F(TapticManagerTest, OnAndroidEachKindPlaysItsWaveformOnce) {
    OnAndroid();
    auto* invoker = dynamic_cast<AndroidTapticInvoker*>(&Manager().CurrentInvoker());
    ASSERT_NE(invoker, nullptr);
    EXPECT_EQ(invoker->SdkVersion(), 29);
    EXPECT_TRUE(Manager().CanPlayTaptic());
    // Timings and amplitudes pair up by index, with amplitude 0 as a pause. Success, for example,
    // waits 0 ms, plays 20 ms at 40, pauses 20 ms and plays 80 ms at 255: the light pulse followed
    // by the heavy one. A repeat of -1 plays the pattern once.
    const ImpactCase cases[] = {
        {ImpactFeedback::Light, {Kind::Waveform, {0, 20}, {0, 40}, -1}},
        {ImpactFeedback::Medium, {Kind::Waveform, {0, 40}, {0, 120}, -1}},
        {ImpactFeedback::Heavy, {Kind::Waveform, {0, 80}, {0, 255}, -1}},
        {ImpactFeedback::Selection, {Kind::OneShot, {20}, {40}, -1}},
        {ImpactFeedback::Success, {Kind::Waveform, {0, 20, 20, 80}, {0, 40, 0, 255}, -1}},
        {ImpactFeedback::Warning, {Kind::Waveform, {0, 80, 20, 40}, {0, 255, 0, 120}, -1}},
        {ImpactFeedback::Failure, {Kind::Waveform, {0, 40, 20, 40, 20, 80, 20, 20}, {0, 120, 0, 120, 0, 255, 0, 40}, -1}},
    };
    for (const ImpactCase& c : cases) {
        vibrator.ClearCalls();
        Manager().Impact(c.feedback);
        // Ends the test here if nothing was recorded, before the checks below index the list.
        ASSERT_EQ(Calls().size(), 1u) << static_cast<int>(c.feedback);
        EXPECT_EQ(Calls()[0].kind, c.expected.kind) << static_cast<int>(c.feedback);
        EXPECT_EQ(Calls()[0].timings, c.expected.timings) << static_cast<int>(c.feedback);
        EXPECT_EQ(Calls()[0].amplitudes, c.expected.amplitudes) << static_cast<int>(c.feedback);
        EXPECT_EQ(Calls()[0].repeat, -1) << static_cast<int>(c.feedback);
    }
    vibrator.ClearCalls();
    Manager().Impact(ImpactFeedback::None);
    EXPECT_TRUE(Calls().empty()) << "None never vibrates";

    // The first argument is the amplitude and the second the duration. Both are cut to whole
    // numbers, not rounded: 100.7 gives 100 and 30.9 gives 30.
    Manager().CustomImpact(100.7f, 30.9f);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].timings, (std::vector<long>{30}));
    EXPECT_EQ(Calls()[0].amplitudes, (std::vector<int>{100}));
    Manager().Vibrate();
    EXPECT_EQ(Calls().back().kind, Kind::Default);
    // Called on the invoker itself with a duration, which is recorded as a different kind of call
    // from the manager's Vibrate() without one.
    invoker->Vibrate(15);
    EXPECT_EQ(Calls().back().kind, Kind::Plain);
}

TEST_F(TapticManagerTest, BelowApiLevel26NothingVibrates) {
    // The device is Android and uses the Android invoker, but level 25 is one short of what it
    // needs to play.
    OnAndroid("Android OS 7.1.2 / API-25 (N2G47H/4.0)");
    EXPECT_EQ(dynamic_cast<AndroidTapticInvoker&>(Manager().CurrentInvoker()).SdkVersion(), 25);
    EXPECT_FALSE(Manager().CanPlayTaptic());
    Manager().Impact(ImpactFeedback::Heavy);
    EXPECT_TRUE(Calls().empty());
}

struct ParseCase {
    const char* text;
    std::optional<int> level;
};

TEST(AndroidTapticInvokerParseTest, TheApiLevelIsTheThreeCharactersAfterTheFirstDashOrNone) {
    // Spaces around the number and a sign are accepted, but any other character spoils it. "API- 9
    // (x)" yields " 9 " and so 9, while "6.1.0-18-amd64" yields "18-" and so nothing. A text with
    // fewer than three characters after the dash has no level.
    const ParseCase cases[] = {
        {"Android OS 10 / API-29 (QKQ1.190910.002)", 29},
        {"Android OS 14 / API-34", std::nullopt},  // two characters after the dash
        {"API-34 ", 34},
        {"API-100", 100},
        {"API- 9 (x)", 9},
        {"Linux 6.1.0-18-amd64 x86_64", std::nullopt},
        {"Linux 5.15.0-105-generic", 105},
        {"Windows 10  (10.0.0) 64bit", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"API-2a9", std::nullopt},
        {"API-   ", std::nullopt},
        {"API--12", -12},
        {"API-+7 ", 7},
    };
    for (const ParseCase& c : cases) EXPECT_EQ(AndroidTapticInvoker::ParseApiLevel(c.text), c.level) << "'" << c.text << "'";
}

TEST_F(TapticManagerTest, TheSwitchIsSavedAndTheSetterLeavesTheCacheAlone) {
    OnAndroid();
    EXPECT_TRUE(Manager().CanPlayTaptic()) << "absent: on";
    Manager().SwitchTapticAvailability();
    EXPECT_FALSE(Manager().CanPlayTaptic());
    // The fallback is the opposite of the expected value, so the check passes only if the value
    // was really saved. The later load does the same with false.
    EXPECT_FALSE(runtime.Save().Load(TapticManager::TapticEnabledKey, true));
    Manager().SwitchTapticAvailability();
    EXPECT_TRUE(Manager().CanPlayTaptic());
    EXPECT_TRUE(runtime.Save().Load(TapticManager::TapticEnabledKey, false));

    Manager().SetIsTapticEnabled(false);
    EXPECT_FALSE(Manager().IsTapticEnabled());
    EXPECT_TRUE(Manager().CanPlayTaptic()) << "the setter writes the save file only";
    // Starts from the cached on, not the saved off, so it turns both off. Flipping the saved value
    // would have turned them on.
    Manager().SwitchTapticAvailability();
    EXPECT_FALSE(Manager().IsTapticEnabled()) << "the switch flips the cached state, which was on";
    EXPECT_FALSE(Manager().CanPlayTaptic());
}

// Frames of 1/32 s keep the waits exact: 0.125 s is four frames. The first frame of a run has
// no time step, so the tests run it before they start.
constexpr double Step = 1.0 / 32;

TEST_F(TapticManagerTest, ALoopRepeatsOnScaledTimeUntilStopped) {
    OnAndroid();
    Frame(Step);
    const LoopImpactInfo loop{ImpactFeedback::Light, 0.125f};
    Manager().StartImpactLoop(loop);
    EXPECT_EQ(Calls().size(), 1u) << "the first turn plays at once";
    // Eight frames of 1/32 s are 0.25 s, two delays of 0.125 s, so two more calls join the first.
    Frames(8, Step);
    EXPECT_EQ(Calls().size(), 3u) << "every 0.125 s";
    Manager().StartImpactLoop(loop);
    EXPECT_EQ(Calls().size(), 4u) << "a restart replaces the running loop";
    // Four frames are one delay and add one call. Had the replaced loop kept running, there would
    // be two.
    Frames(4, Step);
    EXPECT_EQ(Calls().size(), 5u);
    Manager().StopImpactLoop(loop);
    EXPECT_FALSE(Manager().IsLooping(ImpactFeedback::Light));
    Frames(20, Step);
    EXPECT_EQ(Calls().size(), 5u);

    // A NaN delay is reported but still starts the loop: one call at once and one in each of the
    // two frames, 5 + 1 + 2 = 8.
    Manager().StartImpactLoop({ImpactFeedback::Heavy, std::numeric_limits<float>::quiet_NaN()});
    ExpectErrors(1, "TapticManager.StartImpactLoop: the delay NaN");
    Frames(2, Step);
    EXPECT_EQ(Calls().size(), 8u) << "repeats every frame";
    // The delay differs from the one the loop was started with; the feedback kind alone picks the
    // loop to stop.
    Manager().StopImpactLoop({ImpactFeedback::Heavy, 0});
}

TEST_F(TapticManagerTest, ATimelinePlaysEachElementWhenItsTimeComesAtMostOnePerFrame) {
    OnAndroid();
    Frame(Step);
    // Two elements share time 0, so the second has to wait for the next frame. The third is due at
    // 0.125 s: after three frames only 0.094 s have passed, and the fourth frame reaches it.
    const ComplexTapticInfo timeline{false, {{0, ImpactFeedback::Light}, {0, ImpactFeedback::Heavy}, {0.125f, ImpactFeedback::Selection}}, 5};
    const engine::RoutineHandle handle = Manager().Play(timeline);
    ASSERT_TRUE(handle);
    EXPECT_EQ(Calls().size(), 1u) << "the first element at once, one per frame";
    Frame(Step);
    EXPECT_EQ(Calls().size(), 2u);
    Frames(2, Step);
    EXPECT_EQ(Calls().size(), 2u) << "the third waits for its time";
    Frame(Step);
    ASSERT_EQ(Calls().size(), 3u);
    EXPECT_EQ(Calls()[2].kind, Kind::OneShot);

    const engine::RoutineHandle stopped = Manager().Play(ComplexTapticInfo{false, {{0.05f, ImpactFeedback::Light}}});
    // Stopped before its only element is due at 0.05 s. The five frames that follow last about
    // 0.156 s, long enough for it to have played.
    Manager().StopTaptic(stopped);
    Frames(5, Step);
    EXPECT_EQ(Calls().size(), 3u);
}

}  // namespace
}  // namespace hapticstest
