/*
 * Looks an event key up in a list of entries and spawns the effect of the matching one. The key
 * arrives from the base class's OnEvent, after its lock check. A key with no entry does nothing
 * and is not reported.
 */
#include "framework/events/AnimationEffectEventHandler.h"

#include "engine/core/FieldCodec.h"
#include "engine/log/Log.h"
#include "framework/pools/EffectsUtils.h"

ENGINE_REGISTER(AnimationEffectEventHandler);

void AnimationEffectEventHandler::EventInfo::DeclareFields(engine::FieldList<EventInfo>& fields) {
    fields.Add("Key", &EventInfo::Key).Add("Effect", &EventInfo::Effect);
}

void AnimationEffectEventHandler::DeclareFields(engine::FieldList<AnimationEffectEventHandler>& fields) {
    fields.Add("_eventInfos", &AnimationEffectEventHandler::_eventInfos);
}

void AnimationEffectEventHandler::EventHandled(const std::string& eventKey) {
    for (const EventInfo& info : _eventInfos) {
        if (info.Key != eventKey) continue;
        if (EffectSpawner* spawner = info.Effect.Get()) {
            EffectsUtils::Spawn(*spawner);
        } else {
            engine::LogError("AnimationEffectEventHandler on '" + GetName() + "': the entry '" + eventKey + "' has no effect to spawn");
        }
        // Ends the search at the first match, even one without an effect, so a later entry with
        // the same key is not tried.
        return;
    }
}
