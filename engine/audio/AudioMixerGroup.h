#pragma once
// One group of a mixer: a bus that sources output to. Made and owned by its mixer (see
// AudioMixer.h) and destroyed with it; a source's handle on a group reads empty after that.
// The volume is in decibels, kept within -80..20; -80 dB is silence.
#include <string>

#include "engine/core/ClassInfo.h"

namespace engine {

class AudioMixer;

class AudioMixerGroup : public Object {
    ENGINE_CLASS(AudioMixerGroup, Object)

public:
    static constexpr float MinVolume = -80.0f;
    static constexpr float MaxVolume = 20.0f;

    AudioMixer* audioMixer() const;
    // "Master" for the master group, else "Master/<name>".
    const std::string& Path() const { return _path; }
    AudioMixerGroup* Parent() const { return _parent.Get(); }
    float Volume() const { return _volume; }
    // The linear factor this group and its parents put on a source's volume, 0..10.
    float Gain() const;

private:
    friend class AudioMixer;
    Ref<AudioMixer> _mixer;
    Ref<AudioMixerGroup> _parent;
    std::string _path;
    float _volume = 0;
};

// 10^(dB/20), with -80 dB and below as exact silence.
float DecibelsToGain(float decibels);

}  // namespace engine
