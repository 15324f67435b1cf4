/*
 * Turns the group names stored in the asset's fields into live group objects, and maps exposed
 * parameter names onto the volumes of those groups. The path search and both parameter calls build
 * the objects first through EnsureGroups; DestroyGroups removes them and clears the flag, so the
 * next such call builds them anew. SetFloat stores a group's decibels and then makes the listed
 * sources push their settings, which carries the new gain to voices already sounding.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/FieldCodec.h"
#include "engine/log/Log.h"
#include "engine/text/NumberText.h"

namespace engine {

ENGINE_REGISTER(AudioMixer);

void AudioMixer::ExposedParameter::DeclareFields(FieldList<ExposedParameter>& fields) {
    fields.Add("name", &ExposedParameter::name).Add("group", &ExposedParameter::group);
}

void AudioMixer::DeclareFields(FieldList<AudioMixer>& fields) {
    fields.Add("groups", &AudioMixer::_groupNames).Add("exposedParameters", &AudioMixer::_exposedParameters);
}

void AudioMixer::SetGroups(std::vector<std::string> groups, std::vector<ExposedParameter> exposedParameters) {
    DestroyGroups();
    _groupNames = std::move(groups);
    _exposedParameters = std::move(exposedParameters);
}

void AudioMixer::EnsureGroups() {
    if (_groupsMade) return;
    // Set before the work starts, so bad names are logged once per build and not on each call.
    _groupsMade = true;
    const auto make = [this](const std::string& name, AudioMixerGroup* parent) {
        auto* group = CurrentObjects().Create<AudioMixerGroup>();
        group->SetName(name);
        group->_mixer = this;
        group->_parent = parent;
        group->_path = parent != nullptr ? parent->Path() + "/" + name : name;
        _groups.emplace_back(group);
        return group;
    };
    // The master comes first because the other groups take it as parent and build their paths from
    // its path, as in "Master/Music".
    AudioMixerGroup* master = make(MasterGroupName, nullptr);
    for (const std::string& name : _groupNames) {
        // FindGroup sees just the groups made so far, so of two entries "Music" the first is kept
        // and the second is left out.
        if (name.empty() || name == MasterGroupName || FindGroup(name) != nullptr) {
            LogError("AudioMixer '" + GetName() + "': field 'groups': the group '" + name + "' is empty or named twice; it is left out");
            continue;
        }
        make(name, master);
    }
    // An unmatched parameter stays in the list; SetFloat and GetFloat return false for it because
    // FindGroup gives null.
    for (const ExposedParameter& parameter : _exposedParameters)
        if (FindGroup(parameter.group) == nullptr)
            LogError("AudioMixer '" + GetName() + "': the exposed parameter '" + parameter.name + "' names no group '" +
                     parameter.group + "'; it is not exposed");
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (const Ref<AudioMixerGroup>& group : _groups)
        if (group && group->GetName() == name) return group.Get();
    return nullptr;
}

// A case-sensitive substring test: "Master" matches each group, since the paths all start with it,
// and so does an empty subPath.
std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view subPath) {
    EnsureGroups();
    std::vector<AudioMixerGroup*> found;
    for (const Ref<AudioMixerGroup>& group : _groups)
        if (group && group->Path().find(subPath) != std::string::npos) found.push_back(group.Get());
    return found;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    EnsureGroups();
    const auto parameter = std::find_if(_exposedParameters.begin(), _exposedParameters.end(),
                                        [name](const ExposedParameter& entry) { return entry.name == name; });
    AudioMixerGroup* group = parameter != _exposedParameters.end() ? FindGroup(parameter->group) : nullptr;
    if (group == nullptr) return false;
    if (!std::isfinite(value)) {
        LogError("AudioMixer '" + GetName() + "': SetFloat('" + std::string(name) + "', " + ToInvariantString(value) +
                 ") is refused (not a finite number)");
        return false;
    }
    // A value of 35 is stored as 20, and -100 as -80.
    group->_volume = std::clamp(value, AudioMixerGroup::MinVolume, AudioMixerGroup::MaxVolume);
    // Emptied handles go before the loop, which dereferences each one. A source routed elsewhere
    // since then stays listed and merely sends its current settings again.
    std::erase_if(_sources, [](const Ref<AudioSource>& source) { return !source; });
    for (const Ref<AudioSource>& source : _sources) source->RefreshVolume();
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) {
    EnsureGroups();
    for (const ExposedParameter& parameter : _exposedParameters) {
        if (parameter.name != name) continue;
        const AudioMixerGroup* group = FindGroup(parameter.group);
        if (group == nullptr) return false;
        value = group->Volume();
        return true;
    }
    return false;
}

void AudioMixer::AddSource(AudioSource* source) {
    if (source == nullptr) return;
    for (const Ref<AudioSource>& known : _sources)
        if (known.Get() == source) return;
    std::erase_if(_sources, [](const Ref<AudioSource>& known) { return !known; });
    _sources.emplace_back(source);
}

// Volumes set earlier live in the destroyed objects, so rebuilt groups start at 0 dB again.
void AudioMixer::DestroyGroups() {
    for (const Ref<AudioMixerGroup>& group : _groups)
        if (group) Object::DestroyImmediate(group.Get());
    _groups.clear();
    _groupsMade = false;
}

void AudioMixer::OnDestroyNow() {
    DestroyGroups();
    Asset::OnDestroyNow();
}

}  // namespace engine
