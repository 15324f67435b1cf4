#pragma once
// Stand-in for the sound-effects channel: Play records the units it is given (a missing unit
// plays nothing), so callers can be built and tested before audio output exists. The on/off
// switch starts on and is not saved; PauseAll and ResumeAll hold what plays while a
// full-screen ad shows.
#include <vector>

#include "framework/events/standins/AudioSystemUnit.h"
#include "framework/singletons/SingletonMonoBehaviour.h"

class SfxAudioSystem : public SingletonMonoBehaviour<SfxAudioSystem> {
    ENGINE_CLASS(SfxAudioSystem, SingletonMonoBehaviour<SfxAudioSystem>)

public:
    void Play(AudioSystemUnit* unit) {
        if (unit != nullptr) _playedUnits.emplace_back(unit);
    }
    const std::vector<engine::Ref<AudioSystemUnit>>& PlayedUnits() const { return _playedUnits; }
    bool IsAudioEnabled() const { return _isAudioEnabled; }
    void SwitchAudioAvailability() { _isAudioEnabled = !_isAudioEnabled; }
    // A channel that is off has nothing playing, so it has nothing to pause.
    void PauseAll() {
        if (_isAudioEnabled) _isPaused = true;
    }
    void ResumeAll() { _isPaused = false; }
    bool IsPaused() const { return _isPaused; }

private:
    bool _isAudioEnabled = true;
    bool _isPaused = false;
    std::vector<engine::Ref<AudioSystemUnit>> _playedUnits;
};
