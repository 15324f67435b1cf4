/*
 * Checks voice calls before they reach the back end in use. The public methods refuse or correct
 * bad values, hand out voice ids and then forward to the matching On... method, which the back end
 * implements. The back end itself sits in a slot owned by the current runtime, so each runtime has
 * its own.
 */
#include "engine/audio/AudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/HeadlessAudio.h"
#include "engine/core/BackendSlot.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"
#include "engine/text/NumberText.h"

namespace engine {
namespace {

using Slot = BackendSlot<AudioBackend, HeadlessAudio>;

}  // namespace

AudioBackend& AudioBackend::Current() { return Runtime::Current().Service<Slot>().Get(); }

void AudioBackend::Use(std::unique_ptr<AudioBackend> backend) { Runtime::Current().Service<Slot>().Use(std::move(backend)); }

// A volume of 1.5 becomes 1 and -0.2 becomes 0, but pitch is only tested for being finite, so zero
// and negative values reach the back end.
bool AudioBackend::Check(VoiceSettings& settings, const char* call) {
    if (!std::isfinite(settings.volume) || !std::isfinite(settings.pitch)) {
        LogError(std::string("Audio: ") + call + " with volume " + ToInvariantString(settings.volume) + " and pitch " +
                 ToInvariantString(settings.pitch) + " is refused (not a finite number)");
        return false;
    }
    settings.volume = std::clamp(settings.volume, 0.0f, 1.0f);
    return true;
}

VoiceId AudioBackend::Play(const AudioClipInfo& clip, VoiceSettings settings) {
    if (clip.name.empty()) {
        LogError("Audio: Play without a clip is refused");
        return 0;
    }
    if (!std::isfinite(clip.length) || clip.length < 0) {
        LogError("Audio: Play of " + clip.name + " with the length " + ToInvariantString(clip.length) +
                 " is refused (a length is a finite number of seconds, at least 0)");
        return 0;
    }
    // Checked before an id is taken, so a refused call uses none up.
    if (!Check(settings, "Play")) return 0;
    const VoiceId voice = _nextVoice++;
    OnPlay(voice, clip, settings);
    return voice;
}

// A refused Play returns 0, and callers can pass that on here without testing it.
void AudioBackend::Stop(VoiceId voice) {
    if (voice != 0) OnStop(voice);
}

void AudioBackend::Pause(VoiceId voice) {
    if (voice != 0) OnPause(voice);
}

void AudioBackend::Resume(VoiceId voice) {
    if (voice != 0) OnResume(voice);
}

void AudioBackend::Change(VoiceId voice, VoiceSettings settings) {
    if (voice != 0 && Check(settings, "Change")) OnChange(voice, settings);
}

bool AudioBackend::IsPlaying(VoiceId voice) const { return voice != 0 && OnIsPlaying(voice); }

}  // namespace engine
