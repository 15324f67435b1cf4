#pragma once
// The audio output of a runtime: voices, each one clip playing at its own volume, pitch and
// loop flag, started, paused, resumed, changed and stopped by id. A voice plays until it is
// stopped or, when it does not loop, until its clip has played to the end (at pitch 2 in half
// the clip's length); a paused voice is not playing and keeps its place. Ids are never reused,
// and a call naming a voice that ended or was stopped does nothing, so a sound source need not
// watch for the end itself. Voices run on real time: the game's time scale does not reach them.
// These calls check the values, so a back end never sees one it cannot use: volume is clamped
// to 0..1; a clip without a name, a clip length that is not a finite number >= 0, or a
// non-finite volume or pitch refuses the call with one error line. Current() is the runtime's
// back end: the headless one unless the executable chose another with Use() before the first
// frame. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioSamples.h"

namespace engine {

using VoiceId = std::uint64_t;  // 0 names no voice

struct AudioClipInfo {
    std::string name;  // the clip's content path (or its name, for a clip made in code)
    float length = 0;  // seconds at pitch 1
    // The decoded sound; a back end that outputs sound needs it, the headless one does not.
    std::shared_ptr<const AudioSamples> samples;
};

struct VoiceSettings {
    float volume = 1;  // 0..1
    float pitch = 1;   // playback speed
    bool loop = false;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    static AudioBackend& Current();
    // Null goes back to the headless implementation.
    static void Use(std::unique_ptr<AudioBackend> backend);

    // The new voice, playing from the clip's start; 0 when refused.
    VoiceId Play(const AudioClipInfo& clip, VoiceSettings settings);
    void Stop(VoiceId voice);
    void Pause(VoiceId voice);
    void Resume(VoiceId voice);
    // New volume, pitch and loop flag for a voice, from where it is in its clip.
    void Change(VoiceId voice, VoiceSettings settings);
    bool IsPlaying(VoiceId voice) const;

protected:
    virtual void OnPlay(VoiceId voice, const AudioClipInfo& clip, const VoiceSettings& settings) = 0;
    virtual void OnStop(VoiceId voice) = 0;
    virtual void OnPause(VoiceId voice) = 0;
    virtual void OnResume(VoiceId voice) = 0;
    virtual void OnChange(VoiceId voice, const VoiceSettings& settings) = 0;
    virtual bool OnIsPlaying(VoiceId voice) const = 0;

private:
    // False, with an error line naming the call, when a value cannot be used; clamps the volume.
    static bool Check(VoiceSettings& settings, const char* call);

    VoiceId _nextVoice = 1;
};

}  // namespace engine
