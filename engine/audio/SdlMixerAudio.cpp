/*
 * Plays clips on SDL_mixer channels, with pitch built into the sample data by resampling. OnPlay
 * gets a converted copy of the clip from the cache or makes one, picks an idle channel and records
 * the pairing both ways, in voices and channelVoice. Channels are reused and sounds end without
 * notice, so later calls go through ChannelOf, which checks both records against the mixer before
 * trusting them; OnStop does its own check. Open sets up SDL audio and the mixer, and the
 * destructor takes them down in reverse.
 */
#include "engine/audio/SdlMixerAudio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/log/Log.h"

namespace engine {
namespace {

// Channels asked for at the start, and the least that FreeChannel asks for when it grows the set.
constexpr int FirstChannelCount = 32;
constexpr float MinPitch = 1.0f / 16.0f;
constexpr float MaxPitch = 16.0f;
// Conversions kept once no voice plays them; beyond this the unused ones are dropped.
constexpr std::size_t CachedConversions = 64;

// SDL has one audio device per process.
bool deviceOpen = false;

std::string SdlReason() {
    const char* error = SDL_GetError();
    return error != nullptr && *error != '\0' ? error : "no reason given";
}

// A clip converted to the device format at one pitch, and the chunk that plays it. The chunk
// points into `bytes` (SDL_mixer does not copy), so both live and die together.
struct Converted {
    std::vector<Uint8> bytes;
    Mix_Chunk* chunk = nullptr;
    Converted() = default;
    Converted(const Converted&) = delete;
    Converted& operator=(const Converted&) = delete;
    // The body runs before the members are destroyed, so the chunk goes while its bytes still
    // exist. Mix_FreeChunk stops any channel still playing the chunk and leaves the buffer alone,
    // since a chunk from Mix_QuickLoad_RAW doesn't own it.
    ~Converted() {
        if (chunk != nullptr) Mix_FreeChunk(chunk);
    }
};

// Maps 0..1 onto the mixer's 0..128, so 0.5 gives 64. A group gain that lifts the volume above 1
// ends at full volume here.
int VolumeOf(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

struct SdlMixerAudio::Impl {
    struct Voice {
        int channel = -1;
        // This share keeps the use count above 1, which stops DropUnusedConversions from freeing
        // sound data that a channel reads.
        std::shared_ptr<Converted> sound;
    };
    struct CacheEntry {
        std::weak_ptr<const AudioSamples> owner;  // tells a reused address from the clip it was made for
        // Keyed by speed in thousandths, so 1500 is pitch 1.5.
        std::map<long, std::shared_ptr<Converted>> byPitch;
    };

    int frequency = 0;
    Uint16 format = AUDIO_S16SYS;
    int channels = 0;
    // The voice last started on each channel, 0 for none. An entry outlives a sound that ends by
    // itself, until the channel is reused.
    std::vector<VoiceId> channelVoice;
    // Mutable because ChannelOf, a const query, forgets voices that it finds ended.
    mutable std::unordered_map<VoiceId, Voice> voices;
    std::map<const AudioSamples*, CacheEntry> cache;
    // The sum of the byPitch sizes over the whole cache; each insert and erase has to keep it in
    // step.
    std::size_t cachedCount = 0;

    std::shared_ptr<Converted> Convert(const std::shared_ptr<const AudioSamples>& samples, float pitch, const std::string& name);
    void DropUnusedConversions();
    int FreeChannel();
    void Forget(VoiceId voice) const { voices.erase(voice); }
    // The voice's channel while the channel still plays that voice, else -1 (and the voice is forgotten).
    int ChannelOf(VoiceId voice) const;
};

std::shared_ptr<Converted> SdlMixerAudio::Impl::Convert(const std::shared_ptr<const AudioSamples>& samples, float pitch,
                                                         const std::string& name) {
    // Negative pitch plays forward at its absolute value, and pitch 0 plays at the slowest speed,
    // 1/16.
    const float speed = std::clamp(std::fabs(pitch), MinPitch, MaxPitch);
    // Rounding lets near pitches share a conversion: 1.0 and 1.0004 both give key 1000.
    const long key = std::lround(speed * 1000.0f);
    if (auto clip = cache.find(samples.get()); clip != cache.end() && clip->second.owner.lock() == samples)
        if (auto found = clip->second.byPitch.find(key); found != clip->second.byPitch.end()) return found->second;
    // Before the entry is taken: dropping may erase entries.
    DropUnusedConversions();
    CacheEntry& entry = cache[samples.get()];
    // True for a fresh entry, whose owner is empty, and for one left by dead samples whose address
    // was reused. The old conversions leave the count before they are replaced; voices still
    // playing them hold their own share.
    if (entry.owner.lock() != samples) {
        cachedCount -= entry.byPitch.size();
        entry = CacheEntry{samples, {}};
    }

    // Pitch is made by claiming another source rate: 44100 Hz samples at pitch 2 are declared as
    // 88200 Hz, so the conversion yields half as many frames and the device plays them in half the
    // time.
    const long sourceRate = std::max(1L, std::lround(samples->frequency * (key / 1000.0)));
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(samples->channels), static_cast<int>(sourceRate), format,
                          static_cast<Uint8>(channels), frequency) < 0) {
        LogError("Audio: " + name + " can't be converted for the device: " + SdlReason());
        return nullptr;
    }
    const std::size_t bytes = samples->data.size() * sizeof(std::int16_t);
    // SDL takes lengths as int and the buffer needs len_mult times the source size, so this bound
    // keeps that product within the int range.
    if (bytes > static_cast<std::size_t>(INT32_MAX / std::max(1, cvt.len_mult))) {
        LogError("Audio: " + name + " is too long to play on the device");
        return nullptr;
    }
    auto converted = std::make_shared<Converted>();
    // SDL converts in place, so the buffer is sized for the largest intermediate stage, not just
    // for the source.
    converted->bytes.resize(std::max<std::size_t>(bytes * static_cast<std::size_t>(cvt.len_mult), 1));
    if (bytes > 0) std::memcpy(converted->bytes.data(), samples->data.data(), bytes);
    cvt.buf = converted->bytes.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        LogError("Audio: " + name + " can't be converted for the device: " + SdlReason());
        return nullptr;
    }
    // A conversion can leave fewer bytes than the buffer holds; only the valid part may be played.
    // Without one, the length is that of the source.
    const Uint32 length = static_cast<Uint32>(cvt.needed ? cvt.len_cvt : cvt.len);
    converted->chunk = Mix_QuickLoad_RAW(converted->bytes.data(), length);
    if (converted->chunk == nullptr) {
        LogError("Audio: " + name + " can't be made into a mixer chunk: " + SdlReason());
        return nullptr;
    }
    // Reached only on success, so a failed conversion is tried again at the next play.
    entry.byPitch.emplace(key, converted);
    ++cachedCount;
    return converted;
}

// Does nothing below the limit; from there on it frees all unused conversions in one sweep. Those
// in use stay, so the cache can exceed the limit while many sounds play.
void SdlMixerAudio::Impl::DropUnusedConversions() {
    if (cachedCount < CachedConversions) return;
    for (auto clip = cache.begin(); clip != cache.end();) {
        auto& byPitch = clip->second.byPitch;
        for (auto it = byPitch.begin(); it != byPitch.end();) {
            // Held only here: no voice plays it.
            if (it->second.use_count() == 1) {
                it = byPitch.erase(it);
                --cachedCount;
            } else {
                ++it;
            }
        }
        // Also removes entries that never received a conversion because theirs failed.
        clip = byPitch.empty() ? cache.erase(clip) : std::next(clip);
    }
}

// Mix_Playing counts a paused channel as playing, so a paused voice keeps its channel. When all
// are busy the set doubles: with 32 taken it asks for 64 and returns 32, the first new one.
int SdlMixerAudio::Impl::FreeChannel() {
    const int count = static_cast<int>(channelVoice.size());
    for (int channel = 0; channel < count; ++channel)
        if (Mix_Playing(channel) == 0) return channel;
    const int grown = Mix_AllocateChannels(std::max(count * 2, FirstChannelCount));
    // Kept as long as the mixer's channel set, because channel numbers index this vector directly.
    channelVoice.resize(static_cast<std::size_t>(std::max(grown, count)), 0);
    return grown > count ? count : -1;
}

int SdlMixerAudio::Impl::ChannelOf(VoiceId voice) const {
    const auto found = voices.find(voice);
    if (found == voices.end()) return -1;
    const int channel = found->second.channel;
    // A sound that ended by itself leaves its records behind. They show up here as an idle channel
    // or as one that now belongs to another voice; acting on the latter would disturb the wrong
    // sound.
    if (channel < 0 || static_cast<std::size_t>(channel) >= channelVoice.size() || channelVoice[channel] != voice ||
        Mix_Playing(channel) == 0) {
        Forget(voice);
        return -1;
    }
    return channel;
}

std::unique_ptr<SdlMixerAudio> SdlMixerAudio::Open(const std::string& driver) {
    if (deviceOpen) {
        LogError("Audio: the SDL audio device is already open in this process");
        return nullptr;
    }
    // The hint is set only around the start of SDL audio, so the driver choice doesn't stay behind
    // for later starts. An empty name leaves the choice to SDL.
    if (!driver.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver.c_str());
    const int initialised = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (!driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (initialised < 0) {
        LogError("Audio: SDL audio could not start" + (driver.empty() ? std::string() : " with the driver '" + driver + "'") + ": " +
                 SdlReason());
        return nullptr;
    }
    if (Mix_OpenAudioDevice(48000, AUDIO_S16SYS, 2, 1024, nullptr, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) < 0) {
        LogError("Audio: the SDL mixer could not open the audio device: " + SdlReason());
        // Balances the SDL_InitSubSystem above, as no object exists yet whose destructor would do
        // it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    // The device may settle on another rate or channel count than the one asked for, and Convert
    // must target what was really opened.
    Mix_QuerySpec(&impl->frequency, &impl->format, &impl->channels);
    impl->channelVoice.assign(static_cast<std::size_t>(std::max(0, Mix_AllocateChannels(FirstChannelCount))), 0);
    deviceOpen = true;
    return std::unique_ptr<SdlMixerAudio>(new SdlMixerAudio(std::move(impl)));
}

SdlMixerAudio::SdlMixerAudio(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}

SdlMixerAudio::~SdlMixerAudio() {
    // Halting takes the mixer's lock, so no channel reads a chunk once the chunks are freed.
    Mix_HaltChannel(-1);
    // Cleared by hand because _impl is destroyed only after this body, when the mixer would
    // already be closed. Voices and cache share the conversions, so the chunks are freed once both
    // are empty.
    _impl->voices.clear();
    _impl->cache.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
}

int SdlMixerAudio::DeviceFrequency() const { return _impl->frequency; }
int SdlMixerAudio::DeviceChannels() const { return _impl->channels; }
int SdlMixerAudio::ChannelCount() const { return static_cast<int>(_impl->channelVoice.size()); }

void SdlMixerAudio::OnPlay(VoiceId voice, const AudioClipInfo& clip, const VoiceSettings& settings) {
    if (!clip.samples) {
        LogError("Audio: " + clip.name + " has no samples to play");
        return;
    }
    // A clip without frames is over as soon as it starts.
    if (clip.samples->data.empty()) return;
    std::shared_ptr<Converted> sound = _impl->Convert(clip.samples, settings.pitch, clip.name);
    if (!sound) return;
    const int channel = _impl->FreeChannel();
    if (channel < 0) {
        LogError("Audio: no mixer channel is free for " + clip.name + ": " + SdlReason());
        return;
    }
    // Set before the start, so the sound doesn't begin at the volume left by the channel's last
    // user.
    Mix_Volume(channel, VolumeOf(settings.volume));
    // The mixer's loop count is the number of repeats: -1 repeats without end and 0 plays once.
    if (Mix_PlayChannel(channel, sound->chunk, settings.loop ? -1 : 0) < 0) {
        LogError("Audio: " + clip.name + " could not start: " + SdlReason());
        return;
    }
    // The channel's earlier voice has ended (the channel was free), so its record goes.
    if (const VoiceId previous = _impl->channelVoice[channel]; previous != 0) _impl->Forget(previous);
    // Recorded only after the start succeeded; a voice that failed to start stays unknown, and
    // later calls for it do nothing.
    _impl->channelVoice[channel] = voice;
    _impl->voices[voice] = Impl::Voice{channel, std::move(sound)};
}

void SdlMixerAudio::OnStop(VoiceId voice) {
    const auto found = _impl->voices.find(voice);
    if (found == _impl->voices.end()) return;
    const int channel = found->second.channel;
    // Halts the channel only while it still belongs to this voice, so a late stop can't cut off
    // another one.
    if (_impl->channelVoice[channel] == voice) {
        Mix_HaltChannel(channel);
        _impl->channelVoice[channel] = 0;
    }
    _impl->voices.erase(found);
}

void SdlMixerAudio::OnPause(VoiceId voice) {
    if (const int channel = _impl->ChannelOf(voice); channel >= 0) Mix_Pause(channel);
}

void SdlMixerAudio::OnResume(VoiceId voice) {
    if (const int channel = _impl->ChannelOf(voice); channel >= 0) Mix_Resume(channel);
}

void SdlMixerAudio::OnChange(VoiceId voice, const VoiceSettings& settings) {
    if (const int channel = _impl->ChannelOf(voice); channel >= 0) Mix_Volume(channel, VolumeOf(settings.volume));
}

bool SdlMixerAudio::OnIsPlaying(VoiceId voice) const {
    const int channel = _impl->ChannelOf(voice);
    // ChannelOf accepts a paused channel, so the pause has to be tested separately.
    return channel >= 0 && Mix_Paused(channel) == 0;
}

}  // namespace engine
