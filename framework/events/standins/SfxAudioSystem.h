#pragma once
// Stand-in for the sound-effects channel: Play records the units it is given (a missing unit
// plays nothing), so callers can be built and tested before audio output exists.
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

private:
    std::vector<engine::Ref<AudioSystemUnit>> _playedUnits;
};
