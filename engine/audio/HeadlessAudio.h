#pragma once
// The audio back end of tests and headless runs: plays nothing, keeps the voices it was asked
// for and how far each has got, and a journal of the calls (the last MaxCalls). A voice moves
// on with the runtime's real time (Time::UnscaledTime, so a manual clock drives it in tests):
// a voice that does not loop ends once its clip's length has passed at its pitch. Tests can
// also end a clip at once (EndClip) or set a voice's playing state (SetPlaying). Ended and
// stopped voices are forgotten.
#include <deque>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class HeadlessAudio final : public AudioBackend {
public:
    static constexpr std::size_t MaxCalls = 1024;

    enum class CallKind { Play, Stop, Pause, Resume, Change };
    struct Call {
        CallKind kind = CallKind::Play;
        VoiceId voice = 0;
        std::string clip;        // Play only
        VoiceSettings settings;  // Play and Change
    };
    struct Voice {
        VoiceId id = 0;
        AudioClipInfo clip;
        VoiceSettings settings;
        bool paused = false;
        double position = 0;  // seconds into the clip
        int loops = 0;        // times a looping voice started over
    };

    HeadlessAudio();

    // The runtime's audio back end when it is this one, else null.
    static HeadlessAudio* Active();

    // The voices that are playing or paused, in starting order; null for an unknown voice.
    const std::vector<Voice>& Voices() const;
    const Voice* Find(VoiceId voice) const;
    const std::deque<Call>& Calls() const { return _calls; }
    void ClearCalls() { _calls.clear(); }

    // The clip reaches its end now: a looping voice starts over, another one ends.
    void EndClip(VoiceId voice);
    // False ends the voice (as a device that drops it); true makes a paused voice play on.
    void SetPlaying(VoiceId voice, bool playing);

protected:
    void OnPlay(VoiceId voice, const AudioClipInfo& clip, const VoiceSettings& settings) override;
    void OnStop(VoiceId voice) override;
    void OnPause(VoiceId voice) override;
    void OnResume(VoiceId voice) override;
    void OnChange(VoiceId voice, const VoiceSettings& settings) override;
    bool OnIsPlaying(VoiceId voice) const override;

private:
    // Moves the playing voices on to the runtime's current real time.
    void CatchUp() const;
    Voice* Live(VoiceId voice);
    void Record(Call call);

    mutable std::vector<Voice> _voices;
    mutable double _lastTime = 0;
    std::deque<Call> _calls;
};

}  // namespace engine
