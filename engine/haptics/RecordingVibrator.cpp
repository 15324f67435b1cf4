/*
 * Stores each vibration call as one entry, in order of arrival, and vibrates nothing. The calls
 * come in through the public methods of Vibrator, so a one-shot, waveform or plain pulse refused
 * there leaves no entry.
 */
#include "engine/haptics/RecordingVibrator.h"

#include <sys/utsname.h>

namespace engine {

std::string HostOperatingSystemText() {
    utsname name{};
    if (uname(&name) != 0) return "Unknown";
    return std::string(name.sysname) + " " + name.release + " " + name.machine;
}

RecordingVibrator::RecordingVibrator() : _operatingSystem(HostOperatingSystemText()) {}

// The cast gives null when another kind of vibrator is in use, so callers must test the result.
RecordingVibrator* RecordingVibrator::Active() { return dynamic_cast<RecordingVibrator*>(&Vibrator::Current()); }

void RecordingVibrator::OnOneShot(long milliseconds, int amplitude) { _calls.push_back({CallKind::OneShot, {milliseconds}, {amplitude}, -1}); }

void RecordingVibrator::OnWaveform(const std::vector<long>& timings, const std::vector<int>& amplitudes, int repeat) {
    _calls.push_back({CallKind::Waveform, timings, amplitudes, repeat});
}

void RecordingVibrator::OnVibrateDefault() { _calls.push_back({CallKind::Default, {}, {}, -1}); }

void RecordingVibrator::OnVibrate(long milliseconds) { _calls.push_back({CallKind::Plain, {milliseconds}, {}, -1}); }

}  // namespace engine
