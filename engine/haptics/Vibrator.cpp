/*
 * Checks the values of vibration calls and hands the accepted ones to the implementation's On
 * methods; a refused call logs one line and goes no further. The implementation lives in a slot
 * owned by the current runtime, so Current and Use both act on whichever runtime is current when
 * they are called.
 */
#include "engine/haptics/Vibrator.h"

#include <algorithm>

#include "engine/core/BackendSlot.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "engine/haptics/RecordingVibrator.h"

namespace engine {
namespace {

using Slot = BackendSlot<Vibrator, RecordingVibrator>;

}  // namespace

Vibrator& Vibrator::Current() { return Runtime::Current().Service<Slot>().Get(); }

void Vibrator::Use(std::unique_ptr<Vibrator> vibrator) { Runtime::Current().Service<Slot>().Use(std::move(vibrator)); }

void Vibrator::OneShot(long milliseconds, int amplitude) {
    // DefaultAmplitude is -1, outside the range, so it is let through by name: -1, 1 and 255 pass,
    // 0 and 256 do not.
    if (milliseconds < 1 || (amplitude != DefaultAmplitude && (amplitude < 1 || amplitude > MaxAmplitude))) {
        LogError("Vibrator: a one-shot of " + std::to_string(milliseconds) + " ms at amplitude " + std::to_string(amplitude) +
                 " is refused (at least 1 ms, amplitude 1 to 255)");
        return;
    }
    OnOneShot(milliseconds, amplitude);
}

void Vibrator::Waveform(const std::vector<long>& timings, const std::vector<int>& amplitudes, int repeat) {
    // Two empty lists have equal sizes, hence the separate test for empty.
    const bool sizes = !timings.empty() && timings.size() == amplitudes.size();
    // Unlike a one-shot, a waveform may hold 0 ms steps and amplitude 0, but not DefaultAmplitude.
    const bool values = std::all_of(timings.begin(), timings.end(), [](long ms) { return ms >= 0; }) &&
                        std::all_of(amplitudes.begin(), amplitudes.end(), [](int a) { return a >= 0 && a <= MaxAmplitude; });
    // With 3 timings, repeat may be -1, 0, 1 or 2. The sign is tested before the cast, which would
    // turn a negative number into a huge one.
    const bool repeatOk = repeat == -1 || (repeat >= 0 && static_cast<std::size_t>(repeat) < timings.size());
    if (!sizes || !values || !repeatOk) {
        LogError("Vibrator: a waveform of " + std::to_string(timings.size()) + " timings and " + std::to_string(amplitudes.size()) +
                 " amplitudes repeating from " + std::to_string(repeat) +
                 " is refused (one amplitude 0 to 255 per timing of 0 ms or more; repeat -1 or an index)");
        return;
    }
    OnWaveform(timings, amplitudes, repeat);
}

void Vibrator::Vibrate(long milliseconds) {
    if (milliseconds < 1) {
        LogError("Vibrator: a vibration of " + std::to_string(milliseconds) + " ms is refused (at least 1 ms)");
        return;
    }
    OnVibrate(milliseconds);
}

}  // namespace engine
