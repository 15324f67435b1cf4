#pragma once
// Haptics for the whole game: plays feedback kinds through the platform's invoker while the
// player's switch is on and the invoker is supported (CanPlayTaptic); otherwise every request
// does nothing. The invoker is the Android one on a device with an Android vibrator and the
// unsupported dummy everywhere else: a desktop's operating-system text can carry a "-" and
// digits that would read as an API level. The switch ("is_taptic_enabled", default save file,
// default on) is read into a cache when the manager is made and by SwitchTapticAvailability
// only; IsTapticEnabled reads and writes the save file directly and leaves the cache alone,
// as the settings panel expects. Loops and timelines are waits on DelayManager, which outlives
// every caller; a timeline plays its own copy of the info. Main thread only.
#include <map>
#include <memory>

#include "engine/core/Routine.h"
#include "framework/haptics/ComplexTapticInfo.h"
#include "framework/haptics/LoopImpactInfo.h"
#include "framework/haptics/TapticInvokerBase.h"
#include "framework/singletons/Singleton.h"

namespace TapticPlugin {

class TapticManager : public Singleton<TapticManager> {
public:
    static constexpr const char* ClassName = "TapticManager";
    static constexpr const char* TapticEnabledKey = "is_taptic_enabled";

    void Initialize() override;

    void Impact(ImpactFeedback feedback);
    void CustomImpact(float amplitude, float frequency);
    // The platform's default vibration.
    void Vibrate();
    bool CanPlayTaptic() const;

    bool IsTapticEnabled() const;
    void SetIsTapticEnabled(bool value);
    void SwitchTapticAvailability();

    // Stops the running loop of the kind and starts a new one (nothing while haptics cannot play).
    void StartImpactLoop(const LoopImpactInfo& info);
    void StopImpactLoop(const LoopImpactInfo& info);
    bool IsLooping(ImpactFeedback feedback) const { return _loopImpacts.contains(feedback); }

    // Empty when haptics cannot play (or the whole timeline played in this call).
    engine::RoutineHandle Play(const ComplexTapticInfo& info);
    void Play(const ComplexTapticElement& element);
    void StopTaptic(engine::RoutineHandle handle);

    TapticInvokerBase& CurrentInvoker() const { return *_currentInvoker; }

private:
    void ImpactLoop(LoopImpactInfo info);

    std::unique_ptr<TapticInvokerBase> _currentInvoker;
    std::map<ImpactFeedback, engine::RoutineHandle> _loopImpacts;
    bool _isTapticEnabled = true;
};

}  // namespace TapticPlugin
