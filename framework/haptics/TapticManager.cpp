/*
 * Passes haptic requests to one invoker chosen in Initialize, which must run first because
 * CanPlayTaptic dereferences that invoker. A loop is a chain of single waits: ImpactLoop plays,
 * schedules itself through DelayManager and stores the wait's handle by kind, so StopImpactLoop
 * can cancel it. A timeline is a routine that checks the clock frame by frame and plays its
 * elements back through the manager.
 */
#include "framework/haptics/TapticManager.h"

#include <cmath>

#include "engine/log/Log.h"
#include "engine/haptics/Vibrator.h"
#include "engine/save/SaveStore.h"
#include "engine/text/NumberText.h"
#include "framework/haptics/AndroidTapticInvoker.h"
#include "framework/haptics/DummyTapticInvoker.h"
#include "framework/time/DelayManager.h"
#include "framework/timescale/TimeManager.h"

namespace TapticPlugin {
namespace {

engine::SaveStore& Save() { return engine::Runtime::Current().Save(); }

// Takes the info by value: the routine outlives the caller's copy.
engine::Routine PlayTimeline(ComplexTapticInfo info) {
    // The index is a listed field and may arrive with another value; this copy starts at the first
    // element.
    info.PlayIndex = 0;
    const double start = TimeManager::Instance().GetTime(info.IsUnscaled);
    while (info.PlayIndex < static_cast<int>(info.Elements.size())) {
        const ComplexTapticElement& element = info.Elements[static_cast<std::size_t>(info.PlayIndex)];
        // One element is checked per pass and the frame wait follows, so two elements both at 0.5
        // s play on successive frames.
        if (TimeManager::Instance().GetTime(info.IsUnscaled) - start >= element.Time) {
            // Play checks the switch again for this element, so one reached while haptics are off
            // is passed over, not held back.
            TapticManager::Instance().Play(element);
            ++info.PlayIndex;
        }
        co_await engine::NextFrame{};
    }
}

}  // namespace

void TapticManager::Initialize() {
    _loopImpacts.clear();
    engine::Vibrator& vibrator = engine::Vibrator::Current();
    if (vibrator.Kind() == engine::VibratorKind::Android) {
        _currentInvoker = std::make_unique<AndroidTapticInvoker>(vibrator.OperatingSystem());
    } else {
        _currentInvoker = std::make_unique<DummyTapticInvoker>();
    }
    _isTapticEnabled = IsTapticEnabled();
}

bool TapticManager::CanPlayTaptic() const { return _isTapticEnabled && _currentInvoker->IsSupported(); }

void TapticManager::Impact(ImpactFeedback feedback) {
    if (CanPlayTaptic()) _currentInvoker->Impact(feedback);
}

void TapticManager::CustomImpact(float amplitude, float frequency) {
    if (CanPlayTaptic()) _currentInvoker->CustomImpact(amplitude, frequency);
}

void TapticManager::Vibrate() {
    if (CanPlayTaptic()) engine::Vibrator::Current().VibrateDefault();
}

bool TapticManager::IsTapticEnabled() const { return Save().Load(TapticEnabledKey, true); }

void TapticManager::SetIsTapticEnabled(bool value) { Save().Save(TapticEnabledKey, value); }

void TapticManager::SwitchTapticAvailability() {
    // Flips the cached switch, not the saved one: with the cache on and the save already off, this
    // saves off again and the reload turns the cache off.
    SetIsTapticEnabled(!_isTapticEnabled);
    _isTapticEnabled = IsTapticEnabled();
}

void TapticManager::StartImpactLoop(const LoopImpactInfo& info) {
    // Returning before StopImpactLoop leaves a loop of this kind that is already waiting in place.
    if (!CanPlayTaptic()) return;
    StopImpactLoop(info);
    LoopImpactInfo checked = info;
    if (!std::isfinite(checked.Delay)) {
        engine::LogError("TapticManager.StartImpactLoop: the delay " + engine::ToInvariantString(checked.Delay) +
                         " is not a number of seconds; the loop repeats every frame");
        checked.Delay = 0;
    }
    ImpactLoop(checked);
}

void TapticManager::StopImpactLoop(const LoopImpactInfo& info) {
    const auto found = _loopImpacts.find(info.ImpactFeedback);
    if (found == _loopImpacts.end()) return;
    // The handle is copied out first, because erasing the entry invalidates the iterator.
    const engine::RoutineHandle handle = found->second;
    _loopImpacts.erase(found);
    if (DelayManager* delays = DelayManager::Instance()) delays->StopExecuter(handle);
}

// Plays once, then waits Delay and calls itself with the same info. Each round overwrites the
// stored handle, so the map keeps the latest wait of the kind. While the switch is off the plays
// do nothing but the waits go on, so the loop is felt again once it is back on.
void TapticManager::ImpactLoop(LoopImpactInfo info) {
    Impact(info.ImpactFeedback);
    DelayManager* delays = DelayManager::Instance();
    if (delays == nullptr) return;
    _loopImpacts[info.ImpactFeedback] = delays->ExecuteInTime(info.Delay, [info] {
        if (HasInstance()) Instance().ImpactLoop(info);
    });
}

engine::RoutineHandle TapticManager::Play(const ComplexTapticInfo& info) {
    if (!CanPlayTaptic()) return {};
    DelayManager* delays = DelayManager::Instance();
    return delays != nullptr ? delays->ExecuteRoutine(PlayTimeline(info)) : engine::RoutineHandle{};
}

void TapticManager::Play(const ComplexTapticElement& element) {
    if (CanPlayTaptic()) _currentInvoker->Impact(element.Impact);
}

void TapticManager::StopTaptic(engine::RoutineHandle handle) {
    if (DelayManager* delays = DelayManager::Instance()) delays->StopExecuter(handle);
}

}  // namespace TapticPlugin
