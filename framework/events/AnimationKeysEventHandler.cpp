/*
 * Translates an animation event key into a bus key through a list of pairs, so the names in clips
 * need not match those that code waits for. An unknown key sends nothing.
 */
#include "framework/events/AnimationKeysEventHandler.h"

#include "engine/core/FieldCodec.h"
#include "framework/events/EventsManager.h"

ENGINE_REGISTER(AnimationKeysEventHandler);

void AnimationKeysEventHandler::Info::DeclareFields(engine::FieldList<Info>& fields) {
    fields.Add("Key", &Info::Key).Add("EventKey", &Info::EventKey);
}

void AnimationKeysEventHandler::DeclareFields(engine::FieldList<AnimationKeysEventHandler>& fields) {
    fields.Add("_infos", &AnimationKeysEventHandler::_infos);
}

void AnimationKeysEventHandler::EventHandled(const std::string& eventKey) {
    for (const Info& info : _infos) {
        if (info.Key != eventKey) continue;
        // A copy: a bus handler may destroy this component while the key is being sent.
        const std::string key = info.EventKey;
        EventsManager::Instance().Send(key, {});
        // Leaving at once matters: after Send this component, and _infos with it, may be gone, so
        // the loop must not go on.
        return;
    }
}
