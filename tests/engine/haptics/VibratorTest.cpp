/*
 * Asks the desktop vibrator for pulses and waveforms, then checks what a recording implementation
 * kept of them. Requests go through Vibrator::Current(); accepted ones turn up in the recorder's
 * list in call order, while refused ones leave an error line and no call.
 */
#include "engine/haptics/Vibrator.h"

#include <gtest/gtest.h>

#include "engine/haptics/RecordingVibrator.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using namespace engine;
using Kind = RecordingVibrator::CallKind;

class VibratorTest : public RuntimeFixture {
protected:
    // Bound while the fixture is constructed, after its RuntimeFixture base, so a recording
    // vibrator has to be active by then: the pointer is dereferenced without a check.
    RecordingVibrator& recorder = *RecordingVibrator::Active();
};

TEST_F(VibratorTest, TheDesktopHasNoVibratorAndRecordsWhatItIsAsked) {
    EXPECT_EQ(Vibrator::Current().Kind(), VibratorKind::None);
    EXPECT_EQ(Vibrator::Current().OperatingSystem(), HostOperatingSystemText());
    EXPECT_NE(HostOperatingSystemText().find("Linux"), std::string::npos);

    Vibrator& vibrator = Vibrator::Current();
    vibrator.OneShot(20, 40);
    vibrator.OneShot(5, Vibrator::DefaultAmplitude);
    vibrator.Waveform({0, 20, 20, 80}, {0, 40, 0, 255}, -1);
    vibrator.VibrateDefault();
    vibrator.Vibrate(300);
    const auto& calls = recorder.Calls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].kind, Kind::OneShot);
    EXPECT_EQ(calls[0].timings, (std::vector<long>{20}));
    EXPECT_EQ(calls[0].amplitudes, (std::vector<int>{40}));
    // DefaultAmplitude is recorded as -1, so this one negative amplitude is accepted.
    EXPECT_EQ(calls[1].amplitudes, (std::vector<int>{-1}));
    EXPECT_EQ(calls[2].kind, Kind::Waveform);
    EXPECT_EQ(calls[2].amplitudes, (std::vector<int>{0, 40, 0, 255}));
    EXPECT_EQ(calls[2].repeat, -1);
    EXPECT_EQ(calls[3].kind, Kind::Default);
    EXPECT_EQ(calls[4].kind, Kind::Plain);
    EXPECT_EQ(calls[4].timings, (std::vector<long>{300}));
}

TEST_F(VibratorTest, ValuesNoDeviceAcceptsAreRefusedWithOneLineEach) {
    Vibrator& vibrator = Vibrator::Current();
    vibrator.OneShot(0, 40);
    vibrator.OneShot(20, 0);
    vibrator.OneShot(20, 256);
    ExpectErrors(3, "Vibrator: a one-shot");
    // In order: no entries at all, two timings against one amplitude, a negative timing, an
    // amplitude above 255, and a repeat index equal to the length 2.
    vibrator.Waveform({}, {}, -1);
    vibrator.Waveform({0, 20}, {0}, -1);
    vibrator.Waveform({0, -20}, {0, 40}, -1);
    vibrator.Waveform({0, 20}, {0, 300}, -1);
    vibrator.Waveform({0, 20}, {0, 40}, 2);
    ExpectErrors(5, "Vibrator: a waveform");
    vibrator.Vibrate(0);
    ExpectErrors(1, "Vibrator: a vibration of 0 ms");
    EXPECT_TRUE(recorder.Calls().empty());
    // Index 0 repeats the whole pattern, and -1 in the test above means no repeat index.
    vibrator.Waveform({0, 20}, {0, 40}, 0);
    EXPECT_EQ(recorder.Calls().size(), 1u) << "repeating from an index inside the waveform is fine";
}

}  // namespace
