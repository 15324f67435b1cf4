#pragma once
// Stand-in for the music channel: only its on/off switch exists (starts on, not saved), so
// code that follows the channel's state can be built and tested before audio output exists.
#include "framework/singletons/SingletonMonoBehaviour.h"

class MusicAudioSystem : public SingletonMonoBehaviour<MusicAudioSystem> {
    ENGINE_CLASS(MusicAudioSystem, SingletonMonoBehaviour<MusicAudioSystem>)

public:
    bool IsAudioEnabled() const { return _isAudioEnabled; }
    void SwitchAudioAvailability() { _isAudioEnabled = !_isAudioEnabled; }

private:
    bool _isAudioEnabled = true;
};
