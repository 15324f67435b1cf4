/*
 * Puts a waiting queue in front of the base channel. Play fills it while music is off, Stop
 * removes from it, and switching on hands its units to the base Play.
 */
#include "framework/audio/MusicAudioSystem.h"

ENGINE_REGISTER(MusicAudioSystem);

AudioSystemAudioSource* MusicAudioSystem::Play(AudioSystemUnit* unit) {
    if (!IsAudioEnabled() && unit != nullptr) {
        const engine::Ref<AudioSystemUnit> entry(unit);
        if (std::find(_delayedUnits.begin(), _delayedUnits.end(), entry) == _delayedUnits.end()) _delayedUnits.push_back(entry);
        return nullptr;
    }
    return AudioSystemBase::Play(unit);
}

void MusicAudioSystem::Stop(AudioSystemUnit* unit) {
    // References to destroyed units are dropped in the same pass.
    std::erase_if(_delayedUnits, [unit](const engine::Ref<AudioSystemUnit>& entry) { return !entry || entry.Get() == unit; });
    AudioSystemBase::Stop(unit);
}

void MusicAudioSystem::SwitchAudioAvailability() {
    // The base changes the switch first, so the test below sees the new state.
    AudioSystemBase::SwitchAudioAvailability();
    if (!IsAudioEnabled()) {
        PauseSources();
        return;
    }
    ResumeSources();
    // Taken first: playing cannot add to the queue while music is on, but a stop callback could stop a unit.
    const std::vector<engine::Ref<AudioSystemUnit>> delayed = std::exchange(_delayedUnits, {});
    for (const auto& unit : delayed)
        if (AudioSystemUnit* live = unit.Get()) AudioSystemBase::Play(live);
}
