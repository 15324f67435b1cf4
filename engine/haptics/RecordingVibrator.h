#pragma once
// The vibrator of the desktop and of tests: vibrates nothing and records every call it is given,
// in order. By default it reports no device vibrator and the machine's own operating-system
// text ("Linux 6.1.0-18-amd64 x86_64"); tests can make it report an Android device.
#include <string>
#include <vector>

#include "engine/haptics/Vibrator.h"

namespace engine {

class RecordingVibrator final : public Vibrator {
public:
    enum class CallKind { OneShot, Waveform, Default, Plain };
    struct Call {
        CallKind kind = CallKind::OneShot;
        std::vector<long> timings;  // one entry for a one-shot or a plain vibration
        std::vector<int> amplitudes;
        int repeat = -1;
    };

    RecordingVibrator();

    // The runtime's vibrator when it is this one, else null.
    static RecordingVibrator* Active();

    VibratorKind Kind() const override { return _kind; }
    std::string OperatingSystem() const override { return _operatingSystem; }
    void SetKind(VibratorKind kind) { _kind = kind; }
    void SetOperatingSystem(std::string text) { _operatingSystem = std::move(text); }

    const std::vector<Call>& Calls() const { return _calls; }
    void ClearCalls() { _calls.clear(); }

protected:
    void OnOneShot(long milliseconds, int amplitude) override;
    void OnWaveform(const std::vector<long>& timings, const std::vector<int>& amplitudes, int repeat) override;
    void OnVibrateDefault() override;
    void OnVibrate(long milliseconds) override;

private:
    VibratorKind _kind = VibratorKind::None;
    std::string _operatingSystem;
    std::vector<Call> _calls;
};

// "<system> <release> <machine>" as the kernel reports them; "Unknown" when it cannot tell.
std::string HostOperatingSystemText();

}  // namespace engine
