/*
 * Fans one event key out to a list of other handlers, with a flag that breaks loops between
 * groups.
 */
#include "framework/events/AnimationGroupEventHandler.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/ForEachWhileAlive.h"
#include "engine/log/Log.h"

ENGINE_REGISTER(AnimationGroupEventHandler);

void AnimationGroupEventHandler::DeclareFields(engine::FieldList<AnimationGroupEventHandler>& fields) {
    fields.Add("_handlers", &AnimationGroupEventHandler::_handlers);
}

void AnimationGroupEventHandler::EventHandled(const std::string& eventKey) {
    if (_isPassing) {
        engine::LogError("AnimationGroupEventHandler on '" + GetName() + "': its handlers lead back to it; the event '" +
                         eventKey + "' is not passed round again");
        return;
    }
    // A copy, since a called handler may destroy whatever owns the string that eventKey refers to.
    const std::string key = eventKey;
    _isPassing = true;
    // False means this group was destroyed during the pass, so _isPassing must not be written any
    // more.
    if (!engine::ForEachWhileAlive(this, _handlers, [&](AnimationEventHandler& handler) { handler.OnEvent(key); })) return;
    _isPassing = false;
}
