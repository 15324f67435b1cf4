#pragma once
// Haptics on an Android device's vibrator (engine::Vibrator of kind Android), from API level 26,
// which brought the VibrationEffect one-shots and waveforms used here. The level is parsed from
// the operating-system text given at construction ("Android OS 10 / API-29 (...)"); a text
// without one gives no level and the invoker is not supported. Each kind plays a fixed
// waveform once; Selection a one-shot. Only made on Android devices (see TapticManager).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/haptics/TapticInvokerBase.h"

namespace TapticPlugin {

class AndroidTapticInvoker final : public TapticInvokerBase {
public:
    static constexpr int TapticSupportVersion = 26;
    static constexpr long LightDuration = 20;
    static constexpr int LightAmplitude = 40;
    static constexpr long MediumDuration = 40;
    static constexpr int MediumAmplitude = 120;
    static constexpr long HeavyDuration = 80;
    static constexpr int HeavyAmplitude = 255;
    // The platform class whose createOneShot and createWaveform the device vibrator plays.
    static constexpr const char* VibrationEffectClass = "android.os.VibrationEffect";

    struct Waveform {
        std::vector<long> timings;  // ms, alternating off and on, starting with an off of 0
        std::vector<int> amplitudes;
    };

    explicit AndroidTapticInvoker(std::string_view operatingSystem);

    // The three characters after the first "-", as an integer with white space around it
    // allowed; none when there is no "-", fewer than three characters follow, or they are no
    // integer. A pure function.
    static std::optional<int> ParseApiLevel(std::string_view operatingSystem);
    // The waveform of a kind; null for Selection and None.
    static const Waveform* WaveformOf(ImpactFeedback feedback);

    bool IsSupported() const override { return _isSupported; }
    int SdkVersion() const { return _sdkVersion; }
    void Impact(ImpactFeedback feedback) override;
    // A one-shot of the frequency's whole milliseconds at the amplitude's whole value (both
    // towards zero); values that are not finite numbers are one error line.
    void CustomImpact(float amplitude, float frequency) override;
    // A plain vibration in milliseconds (the device's "vibrate(J)V"); nothing calls it.
    void Vibrate(long milliseconds);

private:
    int _sdkVersion = 0;
    bool _isSupported = false;
};

}  // namespace TapticPlugin
