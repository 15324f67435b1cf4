#pragma once
// A mixer asset: the master group "Master" and the groups named in "groups" below it (paths
// "Master/<name>"), and exposed float parameters, each the volume of one group in decibels
// (field "exposedParameters": {"name", "group"}; 0 dB until set). A source routed to a group
// plays at its own volume times the group's gain (AudioMixerGroup::Gain). Setting a parameter
// reaches every playing source routed to the mixer at once. The groups are made on first use
// and destroyed with the mixer. A parameter naming no group is one error line then and stays
// unknown. Main thread only.
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/content/Asset.h"

namespace engine {

class AudioSource;

class AudioMixer : public Asset {
    ENGINE_CLASS(AudioMixer, Asset)

public:
    static constexpr const char* MasterGroupName = "Master";

    struct ExposedParameter {
        std::string name;
        std::string group;
        static void DeclareFields(FieldList<ExposedParameter>& fields);
    };

    static void DeclareFields(FieldList<AudioMixer>& fields);

    // Before first use; replaces the groups and parameters (made again on next use).
    void SetGroups(std::vector<std::string> groups, std::vector<ExposedParameter> exposedParameters);

    // Every group whose path contains subPath, master first, then in the order given.
    std::vector<AudioMixerGroup*> FindMatchingGroups(std::string_view subPath);
    // False, changing nothing, for a name that is not exposed or a value that is not finite
    // (one error line); the value is kept within -80..20 dB.
    bool SetFloat(std::string_view name, float value);
    // False, leaving value alone, for a name that is not exposed.
    bool GetFloat(std::string_view name, float& value);

    // Sources routed to a group of this mixer, told when a gain changes.
    void AddSource(AudioSource* source);

protected:
    void OnDestroyNow() override;

private:
    void EnsureGroups();
    AudioMixerGroup* FindGroup(std::string_view name) const;
    void DestroyGroups();

    std::vector<std::string> _groupNames;
    std::vector<ExposedParameter> _exposedParameters;
    std::vector<Ref<AudioMixerGroup>> _groups;
    std::vector<Ref<AudioSource>> _sources;
    bool _groupsMade = false;
};

}  // namespace engine
