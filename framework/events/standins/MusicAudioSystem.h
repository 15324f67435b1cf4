#pragma once
// Stand-in for the music channel: only its on/off switch (starts on, not saved) and the pause
// of everything it plays (while a full-screen ad shows) exist, so code that follows the
// channel's state can be built and tested before audio output exists.
#include "framework/singletons/SingletonMonoBehaviour.h"

class MusicAudioSystem : public SingletonMonoBehaviour<MusicAudioSystem> {
    ENGINE_CLASS(MusicAudioSystem, SingletonMonoBehaviour<MusicAudioSystem>)

public:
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
};
