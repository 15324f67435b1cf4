#pragma once
// The device vibrator of a runtime: one-shot pulses, waveforms, the platform's default
// vibration and a plain pulse in milliseconds, and what the device says about itself (whether
// it is an Android vibrator, the operating-system text). These calls check their values, so an
// implementation only sees sound ones: a one-shot lasts 1 ms or more at amplitude 1..255 (or
// DefaultAmplitude); a waveform has as many amplitudes (0..255) as timings (each >= 0 ms, at
// least one), and repeats from an index inside it or not at all (-1). A refused call is one
// error line. Current() is the runtime's vibrator: the recording stand-in unless a platform
// chose another with Use() before the first frame (the desktop has no vibrator). Main thread.
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class VibratorKind {
    None,     // no device vibrator (the desktop)
    Android,  // the vibrator service of an Android device, with its VibrationEffect API
};

class Vibrator {
public:
    static constexpr int DefaultAmplitude = -1;  // the device's own strength
    static constexpr int MaxAmplitude = 255;

    virtual ~Vibrator() = default;

    static Vibrator& Current();
    // Null goes back to the recording stand-in.
    static void Use(std::unique_ptr<Vibrator> vibrator);

    virtual VibratorKind Kind() const = 0;
    // The operating-system text the platform reports (on Android "Android OS 10 / API-29 (...)").
    virtual std::string OperatingSystem() const = 0;

    void OneShot(long milliseconds, int amplitude);
    void Waveform(const std::vector<long>& timings, const std::vector<int>& amplitudes, int repeat);
    void VibrateDefault() { OnVibrateDefault(); }
    void Vibrate(long milliseconds);

protected:
    virtual void OnOneShot(long milliseconds, int amplitude) = 0;
    virtual void OnWaveform(const std::vector<long>& timings, const std::vector<int>& amplitudes, int repeat) = 0;
    virtual void OnVibrateDefault() = 0;
    virtual void OnVibrate(long milliseconds) = 0;
};

}  // namespace engine
