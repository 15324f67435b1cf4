#include "engine/audio/AudioMixerGroup.h"

#include <cmath>

#include "engine/audio/AudioMixer.h"

namespace engine {

ENGINE_REGISTER(AudioMixerGroup);

float DecibelsToGain(float decibels) {
    if (!(decibels > AudioMixerGroup::MinVolume)) return 0;
    return std::pow(10.0f, std::fmin(decibels, AudioMixerGroup::MaxVolume) / 20.0f);
}

AudioMixer* AudioMixerGroup::audioMixer() const { return _mixer.Get(); }

float AudioMixerGroup::Gain() const {
    float gain = 1;
    // Parents are made before their children, so the chain is short and never loops.
    for (const AudioMixerGroup* group = this; group != nullptr; group = group->Parent()) gain *= DecibelsToGain(group->_volume);
    return gain;
}

}  // namespace engine
