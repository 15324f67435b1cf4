/*
 * Simulates voices by arithmetic on the runtime's unscaled clock, with no thread or timer. Time is
 * applied lazily: queries and changes first run CatchUp, which moves each unpaused voice on by the
 * time since the last call and drops those that have ended. Control calls are also written to a
 * bounded journal, even when the voice they name is unknown.
 */
#include "engine/audio/HeadlessAudio.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"

namespace engine {

// Starting from the current time keeps the time before construction from being counted as
// playback.
HeadlessAudio::HeadlessAudio() : _lastTime(Runtime::Current().GetTime().UnscaledTime()) {}

HeadlessAudio* HeadlessAudio::Active() { return dynamic_cast<HeadlessAudio*>(&AudioBackend::Current()); }

void HeadlessAudio::CatchUp() const {
    const double now = Runtime::Current().GetTime().UnscaledTime();
    const double passed = now - _lastTime;
    _lastTime = now;
    // No time passed, or the clock went back: positions stay, and counting goes on from the new
    // time.
    if (!(passed > 0)) return;
    for (Voice& voice : _voices) {
        if (voice.paused) continue;
        // The sign of the pitch is ignored, so -2 moves on as fast as 2; pitch 0 stands still.
        voice.position += passed * std::fabs(voice.settings.pitch);
        const double length = voice.clip.length;
        if (!voice.settings.loop || voice.position < length) continue;
        // Several loops may fit in one step: with a 2 second clip at position 5, wraps is 2, loops
        // grows by 2 and the position becomes 1.
        const double wraps = length > 0 ? std::floor(voice.position / length) : 0;
        voice.loops += static_cast<int>(wraps);
        voice.position = length > 0 ? voice.position - wraps * length : 0;
    }
    std::erase_if(_voices, [](const Voice& voice) { return !voice.settings.loop && voice.position >= voice.clip.length; });
}

const std::vector<HeadlessAudio::Voice>& HeadlessAudio::Voices() const {
    CatchUp();
    return _voices;
}

const HeadlessAudio::Voice* HeadlessAudio::Find(VoiceId voice) const {
    CatchUp();
    for (const Voice& entry : _voices)
        if (entry.id == voice) return &entry;
    return nullptr;
}

bool HeadlessAudio::OnIsPlaying(VoiceId voice) const {
    const Voice* found = Find(voice);
    return found != nullptr && !found->paused;
}

// Find catches up first, so the time until now is counted under the old pause state and pitch
// before a caller changes them. The pointer holds until _voices next changes.
HeadlessAudio::Voice* HeadlessAudio::Live(VoiceId voice) { return const_cast<Voice*>(Find(voice)); }

void HeadlessAudio::Record(Call call) {
    if (_calls.size() == MaxCalls) _calls.pop_front();
    _calls.push_back(std::move(call));
}

void HeadlessAudio::OnPlay(VoiceId voice, const AudioClipInfo& clip, const VoiceSettings& settings) {
    // Must come before the new voice is added, or that voice would be moved on by time that passed
    // before it started.
    CatchUp();
    Record({CallKind::Play, voice, clip.name, settings});
    // A clip of no length that does not loop is over as soon as it starts.
    if (clip.length > 0 || settings.loop) _voices.push_back(Voice{voice, clip, settings});
}

void HeadlessAudio::OnStop(VoiceId voice) {
    Record({CallKind::Stop, voice, {}, {}});
    CatchUp();
    std::erase_if(_voices, [voice](const Voice& entry) { return entry.id == voice; });
}

void HeadlessAudio::OnPause(VoiceId voice) {
    Record({CallKind::Pause, voice, {}, {}});
    if (Voice* live = Live(voice)) live->paused = true;
}

void HeadlessAudio::OnResume(VoiceId voice) {
    Record({CallKind::Resume, voice, {}, {}});
    if (Voice* live = Live(voice)) live->paused = false;
}

void HeadlessAudio::OnChange(VoiceId voice, const VoiceSettings& settings) {
    Record({CallKind::Change, voice, {}, settings});
    if (Voice* live = Live(voice)) live->settings = settings;
}

// A paused looping voice goes back to its start but stays paused.
void HeadlessAudio::EndClip(VoiceId voice) {
    Voice* live = Live(voice);
    if (live == nullptr) return;
    if (live->settings.loop) {
        live->position = 0;
        ++live->loops;
    } else {
        std::erase_if(_voices, [voice](const Voice& entry) { return entry.id == voice; });
    }
}

void HeadlessAudio::SetPlaying(VoiceId voice, bool playing) {
    Voice* live = Live(voice);
    if (live == nullptr) return;
    if (playing) {
        live->paused = false;
    } else {
        std::erase_if(_voices, [voice](const Voice& entry) { return entry.id == voice; });
    }
}

}  // namespace engine
