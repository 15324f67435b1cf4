/*
 * Plays haptic feedback through the engine's vibrator. The constructor reads the API level out of
 * the operating system's name and derives from it whether haptics are supported. Impact turns a
 * feedback kind into a fixed waveform or a single pulse, while CustomImpact and Vibrate pass on
 * the caller's own numbers.
 */
#include "framework/haptics/AndroidTapticInvoker.h"

#include <cctype>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/haptics/Vibrator.h"
#include "engine/text/NumberText.h"

namespace TapticPlugin {
namespace {

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

AndroidTapticInvoker::AndroidTapticInvoker(std::string_view operatingSystem) {
    // A name with no readable level counts as level 0.
    _sdkVersion = ParseApiLevel(operatingSystem).value_or(0);
    _isSupported = _sdkVersion >= TapticSupportVersion;
}

// Reads the three characters after the first dash, trimmed of spaces, as a whole number with an
// optional sign. "API-28 (x)" yields "28 " and so 28; "API-7" has fewer than three characters
// after the dash and yields nothing.
std::optional<int> AndroidTapticInvoker::ParseApiLevel(std::string_view operatingSystem) {
    const std::size_t dash = operatingSystem.find('-');
    if (dash == std::string_view::npos || operatingSystem.size() - dash - 1 < 3) return std::nullopt;
    std::string_view text = operatingSystem.substr(dash + 1, 3);
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');  // at most three digits: no overflow
    }
    return negative ? -value : value;
}

// Timings, in milliseconds, pair with amplitudes by index, and silence alternates with vibration,
// starting with a silence of 0. Success is thus 20 ms at 40, a 20 ms gap, then 80 ms at 255. The
// waveforms are static, so the returned pointer stays valid; null means the kind has no waveform.
const AndroidTapticInvoker::Waveform* AndroidTapticInvoker::WaveformOf(ImpactFeedback feedback) {
    static const Waveform light{{0, 20}, {0, 40}};
    static const Waveform medium{{0, 40}, {0, 120}};
    static const Waveform heavy{{0, 80}, {0, 255}};
    static const Waveform success{{0, 20, 20, 80}, {0, 40, 0, 255}};
    static const Waveform warning{{0, 80, 20, 40}, {0, 255, 0, 120}};
    static const Waveform failure{{0, 40, 20, 40, 20, 80, 20, 20}, {0, 120, 0, 120, 0, 255, 0, 40}};
    switch (feedback) {
        case ImpactFeedback::Light: return &light;
        case ImpactFeedback::Medium: return &medium;
        case ImpactFeedback::Heavy: return &heavy;
        case ImpactFeedback::Success: return &success;
        case ImpactFeedback::Warning: return &warning;
        case ImpactFeedback::Failure: return &failure;
        case ImpactFeedback::Selection:
        case ImpactFeedback::None: return nullptr;
    }
    return nullptr;
}

void AndroidTapticInvoker::Impact(ImpactFeedback feedback) {
    // Handled before the lookup, which has no waveform for Selection and would leave it silent.
    if (feedback == ImpactFeedback::Selection) {
        engine::Vibrator::Current().OneShot(LightDuration, LightAmplitude);
        return;
    }
    // The -1 means no repeat: the waveform plays once.
    if (const Waveform* waveform = WaveformOf(feedback)) engine::Vibrator::Current().Waveform(waveform->timings, waveform->amplitudes, -1);
}

void AndroidTapticInvoker::CustomImpact(float amplitude, float frequency) {
    // Beyond this a whole-number conversion has no meaning for a pulse (and would overflow).
    constexpr float Limit = 1e9f;
    // Written as a negated less-than so that NaN, which fails any such comparison, is refused
    // along with infinities.
    if (!(std::fabs(amplitude) < Limit) || !(std::fabs(frequency) < Limit)) {
        engine::LogError("AndroidTapticInvoker.CustomImpact(" + engine::ToInvariantString(amplitude) + ", " +
                         engine::ToInvariantString(frequency) + ") is refused (not usable numbers)");
        return;
    }
    // The frequency serves as the pulse's length, and both numbers lose their fraction: (120.9,
    // 35.7) gives a pulse of 35 at amplitude 120.
    engine::Vibrator::Current().OneShot(static_cast<long>(frequency), static_cast<int>(amplitude));
}

void AndroidTapticInvoker::Vibrate(long milliseconds) { engine::Vibrator::Current().Vibrate(milliseconds); }

}  // namespace TapticPlugin
