#pragma once
// The desktop audio back end: SDL2_mixer on SDL's audio device, one mixer channel per voice
// (more channels are allocated when all are busy). A clip's samples are converted once per
// pitch to the device's format and rate (the pitch is played by converting from the clip's
// rate x pitch, kept within 1/16..16) and the conversions are cached while clips live.
// SDL_mixer plays a converted chunk at a fixed rate, so a playing voice keeps the pitch and
// loop flag it started with; Change reaches its volume at once. Only one can be open in a
// process (SDL has one audio device); it is chosen by the executable when the window runs,
// never for headless runs. No SDL header outside this file pair. Main thread only.
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SdlMixerAudio final : public AudioBackend {
public:
    // `driver` names an SDL audio driver ("dummy" plays into nothing, in real time, on machines
    // without a sound card); empty lets SDL choose. Null, with one error line giving SDL's
    // reason, when no device opens.
    static std::unique_ptr<SdlMixerAudio> Open(const std::string& driver = {});
    ~SdlMixerAudio() override;

    // What the device was opened with.
    int DeviceFrequency() const;
    int DeviceChannels() const;
    // Mixer channels allocated so far.
    int ChannelCount() const;

protected:
    void OnPlay(VoiceId voice, const AudioClipInfo& clip, const VoiceSettings& settings) override;
    void OnStop(VoiceId voice) override;
    void OnPause(VoiceId voice) override;
    void OnResume(VoiceId voice) override;
    void OnChange(VoiceId voice, const VoiceSettings& settings) override;
    bool OnIsPlaying(VoiceId voice) const override;

private:
    struct Impl;
    explicit SdlMixerAudio(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
