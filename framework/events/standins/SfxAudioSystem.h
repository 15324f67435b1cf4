#pragma once
// Stand-in for the sound-effects channel: Play records the units it is given (a missing unit
// plays nothing), so callers can be built and tested before audio output exists. The on/off
// switch starts on and is not saved.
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

private:
    bool _isAudioEnabled = true;
    std::vector<engine::Ref<AudioSystemUnit>> _playedUnits;
};
