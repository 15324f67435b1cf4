#pragma once
// A sound asset. In content its field "file" names a WAV file of the content tree by project
// path ("Assets/Audio/Clips/Hit.wav"); the file is read when the field is set, that is while
// the asset loads. A file that is unsafe, missing or unreadable is one error line naming the
// clip; the clip then holds no sound (IsLoaded false, length 0) and sources play nothing with
// it, so the game goes on without that sound. Create makes a silent clip in code.
// The samples are shared with the back end, which may keep them while a voice plays.
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/content/Asset.h"

namespace engine {

class AudioClip : public Asset {
    ENGINE_CLASS(AudioClip, Asset)

public:
    static void DeclareFields(FieldList<AudioClip>& fields);

    // Silence of lengthSamples frames; null with an error line when a value is out of range.
    static AudioClip* Create(const std::string& name, int lengthSamples, int channels, int frequency);

    std::string File() const { return _file; }
    // Reads the file at once (see above).
    void SetFile(std::string projectPath);
    // Takes decoded samples (a null pointer empties the clip).
    void SetSamples(std::shared_ptr<const AudioSamples> samples);

    bool IsLoaded() const { return _info.samples != nullptr; }
    // Seconds; 0 when not loaded.
    float Length() const { return _info.length; }
    // Frames per channel.
    int Samples() const;
    int Channels() const { return IsLoaded() ? _info.samples->channels : 0; }
    int Frequency() const { return IsLoaded() ? _info.samples->frequency : 0; }
    // What a back end plays.
    const AudioClipInfo& Info() const { return _info; }

private:
    void Load();

    std::string _file;
    AudioClipInfo _info;
};

}  // namespace engine
