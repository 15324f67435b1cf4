#pragma once
// The music channel: key "audio" (saved switch "is_audio_enabled"), settings "Music". A unit
// asked for while music is off waits in the delayed queue, each unit at most once (asking
// again, say at every return to the menu, does not start it twice), and Stop of a unit takes
// it out of the queue. Switching off pauses every source; switching on resumes them where they
// stopped, then plays the queue in order and empties it. See AudioSystemBase.h.
#include <vector>

#include "framework/audio/AudioSystemBase.h"

class MusicAudioSystem : public AudioSystemBase<MusicAudioSystem> {
    ENGINE_CLASS(MusicAudioSystem, AudioSystemBase<MusicAudioSystem>)

public:
    std::string Key() const override { return "audio"; }
    std::string ConfigKey() const override { return "Music"; }

    AudioSystemAudioSource* Play(AudioSystemUnit* unit) override;
    void Stop(AudioSystemUnit* unit) override;
    using AudioSystemBase::Stop;
    void SwitchAudioAvailability() override;

    const std::vector<engine::Ref<AudioSystemUnit>>& DelayedUnits() const { return _delayedUnits; }

private:
    std::vector<engine::Ref<AudioSystemUnit>> _delayedUnits;
};
