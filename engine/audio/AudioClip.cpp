/*
 * Holds a sound and the description the audio back end plays it from. The sound comes either from
 * Create, which makes a silent clip in memory, or from a WAV file loaded as soon as the file field
 * is set. Both ways end in SetSamples, which keeps name, length and samples in step.
 */
#include "engine/audio/AudioClip.h"

#include <limits>

#include "engine/audio/WavReader.h"
#include "engine/content/ContentFile.h"
#include "engine/core/FieldCodec.h"
#include "engine/log/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

ENGINE_REGISTER(AudioClip);

void AudioClip::DeclareFields(FieldList<AudioClip>& fields) { fields.AddAccessor("file", &AudioClip::File, &AudioClip::SetFile); }

AudioClip* AudioClip::Create(const std::string& name, int lengthSamples, int channels, int frequency) {
    if (lengthSamples < 0 || channels < 1 || channels > AudioSamples::MaxChannels || frequency < 1 ||
        frequency > AudioSamples::MaxFrequency) {
        LogError("AudioClip.Create '" + name + "': " + std::to_string(lengthSamples) + " samples, " + std::to_string(channels) +
                 " channels at " + std::to_string(frequency) + " Hz cannot be made");
        return nullptr;
    }
    auto samples = std::make_shared<AudioSamples>();
    samples->frequency = frequency;
    samples->channels = channels;
    // One value per channel for each frame: 100 samples in 2 channels make 200 zeros. Widening
    // before multiplying keeps the product from overflowing int.
    samples->data.assign(static_cast<std::size_t>(lengthSamples) * static_cast<std::size_t>(channels), 0);
    auto* clip = CurrentObjects().Create<AudioClip>();
    // The name must be set first, because SetSamples copies it into the playback info.
    clip->SetName(name);
    clip->SetSamples(std::move(samples));
    return clip;
}

int AudioClip::Samples() const {
    if (!IsLoaded()) return 0;
    const std::size_t frames = _info.samples->Frames();
    // Caps the count at the largest int, since a plain cast could turn a longer sound negative.
    return frames > static_cast<std::size_t>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : static_cast<int>(frames);
}

void AudioClip::SetFile(std::string projectPath) {
    _file = std::move(projectPath);
    Load();
}

void AudioClip::SetSamples(std::shared_ptr<const AudioSamples> samples) {
    // The file path wins over the object's name. The last fallback matters because
    // AudioBackend::Play refuses a clip with an empty name.
    _info.name = _file.empty() ? GetName() : _file;
    if (_info.name.empty()) _info.name = "AudioClip";
    _info.length = samples ? static_cast<float>(samples->Length()) : 0.0f;
    _info.samples = std::move(samples);
}

void AudioClip::Load() {
    // Drops the old sound first, so each early return below leaves a clip of length 0 and not the
    // previous file's sound.
    SetSamples(nullptr);
    if (_file.empty()) return;
    const std::string what = "AudioClip '" + GetName() + "'";
    if (!CheckContentPath(_file, what + " file")) return;
    const auto bytes = ReadWholeFile(Runtime::Current().Options().contentDir / _file);
    if (!bytes) {
        LogError(what + ": the file " + _file + " can't be read; the clip plays nothing");
        return;
    }
    WavReadResult read = ReadWav(*bytes);
    if (!read.samples) {
        LogError(what + ": the file " + _file + " is not a WAV file we can play (" + read.error + "); the clip plays nothing");
        return;
    }
    SetSamples(std::move(read.samples));
}

}  // namespace engine
