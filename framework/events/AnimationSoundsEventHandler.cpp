/*
 * Looks an event key up in a list of entries and plays the matching entry's sound.
 */
#include "framework/events/AnimationSoundsEventHandler.h"

#include "engine/core/FieldCodec.h"
#include "framework/audio/SfxAudioSystem.h"

ENGINE_REGISTER(AnimationSoundsEventHandler);

void AnimationSoundsEventHandler::EventInfo::DeclareFields(engine::FieldList<EventInfo>& fields) {
    fields.Add("Key", &EventInfo::Key).Add("Sound", &EventInfo::Sound);
}

void AnimationSoundsEventHandler::DeclareFields(engine::FieldList<AnimationSoundsEventHandler>& fields) {
    fields.Add("_eventInfos", &AnimationSoundsEventHandler::_eventInfos);
}

void AnimationSoundsEventHandler::EventHandled(const std::string& eventKey) {
    for (const EventInfo& info : _eventInfos) {
        if (info.Key != eventKey) continue;
        // With no channel instance the sound is dropped silently; an entry without a sound still
        // reaches Play, as null.
        if (SfxAudioSystem* channel = SfxAudioSystem::Instance()) channel->Play(info.Sound.Get());
        // The first match ends the search, so one event plays at most one sound.
        return;
    }
}
