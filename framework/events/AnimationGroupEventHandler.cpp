#include "framework/events/AnimationGroupEventHandler.h"

#include "engine/core/FieldCodec.h"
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
    const engine::Ref<AnimationGroupEventHandler> self(this);
    const std::string key = eventKey;
    const std::vector<engine::Ref<AnimationEventHandler>> handlers = _handlers;
    _isPassing = true;
    for (const engine::Ref<AnimationEventHandler>& handler : handlers) {
        if (AnimationEventHandler* live = handler.Get()) live->OnEvent(key);
        if (!self) return;
    }
    _isPassing = false;
}
